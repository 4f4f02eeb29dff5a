#include "firmware/ui/fw_update_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "firmware/ui/notice_window.h"
#include "firmware/ui/password_dialog.h"
#include "link/catalogue.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/path_label.h"
#include "platform/widgets/text.h"

namespace korvex::firmware {

namespace {

QLabel* Panel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
    return l;
}

const char* ColourName(PanelColour c) {
    switch (c) {
        case PanelColour::Lime:
            return "lime";
        case PanelColour::Yellow:
            return "yellow";
        case PanelColour::Red:
            return "red";
        case PanelColour::White:
            break;
    }
    return "white";
}

}  // namespace

TFWUpdate::TFWUpdate(link::ProgramState& state, link::Port1Router& router,
                     shell::WindowTimer& timer1, platform::MessageSink* messages, QWidget* parent)
    : QDialog(parent),
      m_state(state),
      m_engine(state, router),
      m_timer1(timer1),
      m_messages(messages) {
    setObjectName("FWUpdate");
    setWindowTitle(platform::ToQt(KX_TR("KVM/KVN软件版本更新程序")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    m_openBt = new QPushButton(platform::ToQt(KX_TR("开启档案")), this);
    m_openBt->setObjectName("OpenBt");
    m_fileName = new platform::PathLabel(this);
    m_fileName->setObjectName("FileName");
    m_fileName->setMinimumWidth(320);
    fileRow->addWidget(m_openBt);
    fileRow->addWidget(m_fileName, 1);
    layout->addLayout(fileRow);

    auto* grid = new QGridLayout;
    const char* captions[] = {KX_TR("机种名称"), KX_TR("检查码"), KX_TR("软件版本")};
    m_modelN = Panel(this, "ModelN");
    m_checksumN = Panel(this, "ChecksumN");
    m_fwVer = Panel(this, "FWVER");
    QLabel* fields[] = {m_modelN, m_checksumN, m_fwVer};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(platform::ToQt(captions[i]), this), i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    m_addrLb = new QLabel(platform::ToQt(KX_TR("通讯地址")), this);
    m_addrLb->setObjectName("AddrLb");
    m_addr1 = new QSpinBox(this);
    m_addr1->setObjectName("Addr1");
    m_addr1->setRange(1, 247);
    m_addr1->setValue(1);
    grid->addWidget(m_addrLb, 3, 0);
    grid->addWidget(m_addr1, 3, 1);
    layout->addLayout(grid);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName("ProgressBar1");
    m_progress->setRange(0, 100);
    layout->addWidget(m_progress);
    m_errMess = Panel(this, "ErrMess");
    m_errMess->setAlignment(Qt::AlignCenter);
    m_errMess->setWordWrap(true);
    m_errMess->setMinimumHeight(28);
    layout->addWidget(m_errMess);

    auto* buttons = new QHBoxLayout;
    m_updateBt = new QPushButton(platform::ToQt(KX_TR("软件更新")), this);
    m_updateBt->setObjectName("UpDateBt");
    m_closeBt = new QPushButton(platform::ToQt(KX_TR("关闭")), this);
    m_closeBt->setObjectName("CloseBt");
    buttons->addStretch();
    buttons->addWidget(m_updateBt);
    buttons->addWidget(m_closeBt);
    layout->addLayout(buttons);
    for (QPushButton* b : {m_openBt, m_updateBt, m_closeBt}) b->setAutoDefault(false);

    connect(m_openBt, &QPushButton::clicked, this, [this] { OpenBtClick(); });
    connect(m_updateBt, &QPushButton::clicked, this, [this] { UpDateBtClick(); });
    connect(m_closeBt, &QPushButton::clicked, this, [this] { CloseBtClick(); });

    ChooseFile = [this](std::string_view filter) {
        return m_openDialog ? m_openDialog->Execute(this, filter, "kvc") : std::string();
    };
    AskPassword = [this] {
        TPASSWORD dialog(this);
        dialog.exec();
        return dialog.Key();
    };
    RunNotice = [this](NoticeKind kind) { TDISPUPDATE::ShowModal(kind, m_timer1, this); };

    m_engine.ViewChanged = [this] { Render(); };
    m_engine.ShowNotice = [this](NoticeKind kind, std::function<void()> closed) {
        if (RunNotice) RunNotice(kind);
        closed();
    };
    m_addrLb->setVisible(false);
    m_addr1->setVisible(false);
    Render();
}

TFWUpdate::~TFWUpdate() { FormClose(); }

void TFWUpdate::FormShow() {
    m_routing = true;
    m_engine.FormShow();
}

void TFWUpdate::FormClose() {
    if (!m_routing) return;
    m_routing = false;
    m_engine.FormClose();
}

void TFWUpdate::OpenBtClick() {
    if (m_engine.Running()) return;
    m_engine.OpenBtClick();
    const std::string path = ChooseFile ? ChooseFile(kFileFilter) : std::string();
    if (path.empty()) return;
    // The store is invalid from here on until the open succeeds: a failed open never leaves
    // the previous image armed under the new file's name.
    m_engine.SetImage(std::nullopt);
    m_description = OpenImageFile(path, AskPassword, m_store);
    if (!m_description.BoxText.empty()) {
        // A file that cannot be read is answered with OK or Cancel; the memory box has OK.
        if (m_messages && m_description.BoxCaption == link::msg::FileErrorCaption)
            m_messages->ShowOkCancel(this, m_description.BoxText, m_description.BoxCaption);
        else if (m_messages)
            m_messages->ShowWithCaption(this, m_description.BoxText, m_description.BoxCaption);
        Render();
        return;
    }
    m_fileName->SetPath(platform::ToQt(m_description.FileNameText));
    m_modelN->setText(platform::ToQt(m_description.ModelText));
    m_fwVer->setText(platform::ToQt(m_description.VersionText));
    m_checksumN->setText(platform::ToQt(m_description.ChecksumText));
    m_addrLb->setVisible(m_description.AddressVisible);
    m_addr1->setVisible(m_description.AddressVisible);
    if (m_description.UpdateEnabled || m_description.Verdict == OpenVerdict::NoRecords)
        m_engine.SetImage(UpdateImageOf(m_store));
    Render();
}

void TFWUpdate::UpDateBtClick() {
    m_engine.UpDateBtClick(m_addr1->value());
    Render();
}

void TFWUpdate::CloseBtClick() {
    if (!MayClose()) return;
    FormClose();
    done(QDialog::Rejected);
}

bool TFWUpdate::MayClose() {
    if (!m_engine.Running()) return true;
    if (!m_messages) return false;
    m_asking = true;
    const bool yes = m_messages->Confirm(this, kCloseWhileUpdating);
    m_asking = false;
    // An update that ended while the question was open left it to Render to close the
    // question; the window stays with the outcome in view.
    if (!m_engine.Running()) return yes;
    if (!yes) return false;
    m_engine.Stop();
    return true;
}

void TFWUpdate::Render() {
    const UpdateView& v = m_engine.View();
    m_errMess->setText(platform::ToQt(v.ErrMess));
    m_errMess->setStyleSheet(QString("background-color: %1;").arg(ColourName(v.ErrMessColour)));
    m_progress->setValue(v.Progress);
    m_updateBt->setEnabled(v.UpDateBtEnabled);
    m_openBt->setEnabled(v.OpenBtEnabled);
    // The question whether to break off an update that has ended asks nothing any more.
    if (m_asking && !m_engine.Running())
        for (QMessageBox* box : findChildren<QMessageBox*>()) box->reject();
}

void TFWUpdate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFWUpdate::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

void TFWUpdate::reject() {
    if (!MayClose()) return;
    FormClose();
    QDialog::reject();
}

}  // namespace korvex::firmware
