/*
 * Builds the link settings dialog and passes its clicks to the settings engine. The engine holds
 * the chosen positions, and Render() copies them one way, from the engine to the buttons. The
 * settings area, the discovery panel and the controller panel share one grid cell, so changing
 * view means hiding one and showing another. The window's own buttons end in CloseBy(), which
 * raises m_closing; while that flag is down, reject() and closeEvent() refuse to close the window.
 */
#include "setup/ui/protocol_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/widgets/application.h"
#include "platform/widgets/placement.h"
#include "platform/widgets/text.h"
#include "setup/ui/controller_panel.h"
#include "setup/ui/detect_panel.h"

namespace korvex::setup {

using platform::ToQt;

TProtocol::TProtocol(link::ProgramState& state, link::MainPortRouter& router,
                     std::filesystem::path settingsFile, LinkSetupMode mode,
                     platform::MessageSink& messages, QWidget* parent)
    // A title and nothing else: no system menu, no minimise, maximise or close button.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_engine(state, router, std::move(settingsFile), mode),
      m_messages(messages) {
    setObjectName("Protocol");
    setWindowTitle(ToQt(KX_TR("Korvex控制器通讯协议设定")));
    setModal(true);

    // Everything goes into cell 0,0 of this grid. A hidden widget takes no room in a layout, so
    // the window's size follows whichever panels are showing.
    auto* outer = new QGridLayout(this);
    m_settingsArea = new QWidget(this);
    outer->addWidget(m_settingsArea, 0, 0);
    // The discovery panel of the search for controllers lies over the groups and buttons.
    m_detect = new DetectPanel(state, router, messages, this);
    outer->addWidget(m_detect, 0, 0);

    auto* area = new QVBoxLayout(m_settingsArea);
    auto* comBox = new QGroupBox(ToQt(KX_TR("通讯端口")), m_settingsArea);
    comBox->setObjectName("COMPort");
    auto* comGrid = new QGridLayout(comBox);
    m_comGroup = new QButtonGroup(this);
    // COM numbers start at 1, so slot 0 of m_com stays null and loops over the array must start at
    // 1 too.
    for (int n = 1; n <= link::kMaxComNumber; ++n) {
        auto* b = new QRadioButton(QString("COM%1").arg(n), comBox);
        b->setObjectName(QString("COM%1").arg(n));
        m_com[static_cast<std::size_t>(n)] = b;
        m_comGroup->addButton(b, n);  // the id is the button's tag, its COM number
        // Four buttons to a row: COM6 gives (6 - 1) / 4 = 1 and (6 - 1) % 4 = 1, the second row
        // and second column.
        comGrid->addWidget(b, (n - 1) / 4, (n - 1) % 4);
    }
    // idClicked comes from a user's click and not from setChecked(), so Render() can check buttons
    // without calling back into the engine.
    connect(m_comGroup, &QButtonGroup::idClicked, this, [this](int tag) { COM1Click(tag); });
    area->addWidget(comBox);

    auto* groups = new QHBoxLayout;
    groups->addWidget(RadioGroup("Baudrate", KX_TR("传输速度"), kBaudrateItems, m_baudrate));
    groups->addWidget(RadioGroup("Parity", KX_TR("同位位"), kParityItems, m_parity));
    // The box is kept as well as its group, because Render() enables or disables the data length
    // choice as a whole.
    m_dataLenBox = RadioGroup("DataLen", KX_TR("位长度"), kDataLenItems, m_dataLen);
    groups->addWidget(m_dataLenBox);
    groups->addWidget(RadioGroup("StopBit", KX_TR("停止位"), kStopBitItems, m_stopBit));
    groups->addWidget(RadioGroup("Format", KX_TR("通讯格式"), kFormatItems, m_format));
    area->addLayout(groups);
    // Baud rate, parity and stop bit go to the engine without a Render(): the exclusive group has
    // already checked the clicked button.
    connect(m_baudrate, &QButtonGroup::idClicked, this,
            [this](int p) { m_engine.BaudrateClick(p); });
    connect(m_parity, &QButtonGroup::idClicked, this, [this](int p) { m_engine.ParityClick(p); });
    connect(m_dataLen, &QButtonGroup::idClicked, this, [this](int p) {
        m_engine.DataLenClick(p);
        Render();
    });
    connect(m_stopBit, &QButtonGroup::idClicked, this, [this](int p) { m_engine.StopBitClick(p); });
    connect(m_format, &QButtonGroup::idClicked, this, [this](int p) { FormatClick(p); });

    auto* buttons = new QHBoxLayout;
    m_okBt = new QPushButton(ToQt(KX_TR("储存")), m_settingsArea);
    m_okBt->setObjectName("OKBt");
    auto* cancelBt = new QPushButton(ToQt(link::msg::CaptionCancel), m_settingsArea);
    cancelBt->setObjectName("CancelBt");
    auto* detectBt = new QPushButton(ToQt(KX_TR("侦测通讯协议")), m_settingsArea);
    detectBt->setObjectName("AutoDetectBt");
    // The search for controllers belongs to the PC's settings.
    detectBt->setEnabled(mode == LinkSetupMode::Pc);
    buttons->addWidget(detectBt);
    buttons->addStretch();
    buttons->addWidget(m_okBt);
    buttons->addWidget(cancelBt);
    area->addLayout(buttons);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them. With this off, Enter in a radio group neither saves nor cancels.
    for (QPushButton* b : {m_okBt, cancelBt, detectBt}) b->setAutoDefault(false);
    connect(m_okBt, &QPushButton::clicked, this, [this] { OKBtClick(); });
    connect(cancelBt, &QPushButton::clicked, this, [this] { CancelBtClick(); });
    connect(detectBt, &QPushButton::clicked, this, [this] { AutoDetectBtClick(); });
    ConnectDetectPanel();

    // A fixed size: nothing for a window manager to maximise.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // The settings area is hidden here but still built, since Render() writes to its buttons in
    // both modes. In PC mode m_controller stays null, which is why its users test it first.
    if (mode == LinkSetupMode::Controller) {
        m_settingsArea->hide();
        m_controller = new ControllerPanel(state, router, messages, this);
        outer->addWidget(m_controller, 0, 0);
        // The panel closes the window by the same steps as the cancel button, so the dialog's
        // result is Rejected in this mode.
        m_controller->CloseWindow = [this] {
            m_engine.CancelBtClick();
            CloseBy(QDialog::Rejected);
        };
    }
}

// Has no effect in PC mode, where there is no controller panel.
void TProtocol::SetNoticeTimer(shell::WindowTimer* timer) {
    if (m_controller) m_controller->SetNoticeTimer(timer);
}

// Fills `group` with one button per item, with ids counting from 0 in the order of `items`. Those
// ids are the positions given to the engine on a click and looked up again by Render(), so
// reordering the items changes what a position means. m_settingsArea must exist before the call.
QGroupBox* TProtocol::RadioGroup(const char* name, const char* title, auto items,
                                 QButtonGroup*& group) {
    auto* box = new QGroupBox(ToQt(title), m_settingsArea);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(this);
    int position = 0;
    for (std::string_view item : items) {
        auto* b = new QRadioButton(ToQt(item), box);
        b->setObjectName(QString("%1%2").arg(name).arg(position));
        group->addButton(b, position++);
        layout->addWidget(b);
    }
    layout->addStretch();
    return box;
}

// Moves the window by half of what it grew, so its centre stays put: 100 wider and 40 higher moves
// it 50 left and 20 up. Shrinking gives negative differences and moves it the other way.
// KeepOnScreen() comes last because the move may push an edge off the screen.
void TProtocol::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The first resize has no valid old size to compare with, and a window not yet visible has no
    // centre on the screen to keep.
    if (!isVisible() || !event->oldSize().isValid()) return;
    const QSize grown = event->size() - event->oldSize();
    move(pos() - QPoint(grown.width() / 2, grown.height() / 2));
    platform::KeepOnScreen(*this);
}

void TProtocol::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when the window is restored. Running
    // FormShow() again then could repeat its message.
    if (event->spontaneous()) return;
    FormShow();
    // What FormShow wrote sets the size now, before the window is mapped: a window manager
    // places it over the main window at this size and does not see it move afterwards.
    if (QLayout* l = layout()) l->activate();
}

// The engine goes first because Render() reads what it sets. The message waits until the controls
// are filled in.
void TProtocol::FormShow() {
    m_engine.FormShow();
    Render();
    if (m_controller) m_controller->FormShow();
    if (!m_engine.Message.empty()) m_messages.Show(this, m_engine.Message);
}

void TProtocol::COM1Click(int tag) {
    m_engine.COM1Click(tag);
    Render();
}

void TProtocol::FormatClick(int position) {
    m_engine.FormatClick(position);
    Render();
}

// The failure message is shown before closing, while the window can still be its parent. The
// window closes with Accepted in either case.
void TProtocol::OKBtClick() {
    const link::SaveOutcome outcome = m_engine.OKBtClick();
    if (outcome.Failed) m_messages.Show(this, outcome.Message);
    CloseBy(QDialog::Accepted);
}

void TProtocol::CancelBtClick() {
    m_engine.CancelBtClick();
    CloseBy(QDialog::Rejected);
}

// The settings area stays hidden until the panel calls Closed, which shows it again.
void TProtocol::AutoDetectBtClick() {
    m_settingsArea->hide();
    m_detect->AutoDetectBtClick();
}

void TProtocol::ConnectDetectPanel() {
    m_detect->Closed = [this] { m_settingsArea->show(); };
    // SETBt: the found settings go into the radio groups as if clicked.
    m_detect->CopyToDialog = [this](const RadioPositions& p) {
        // Data length goes in last, so the found length stands even if choosing a format touches
        // it. One Render() then shows all five.
        m_engine.BaudrateClick(p.Baudrate);
        m_engine.ParityClick(p.Parity);
        m_engine.StopBitClick(p.StopBit);
        m_engine.FormatClick(p.Format);
        m_engine.DataLenClick(p.DataLen);
        Render();
    };
}

// Calls done() directly rather than through reject(). The flag is up just for that call, so a
// close event arriving during it is let through.
void TProtocol::CloseBy(int result) {
    m_closing = true;
    done(result);
    m_closing = false;
}

void TProtocol::Render() {
    // Checking a button in an exclusive group unchecks the previous one, so a position that has a
    // button needs no clearing first.
    auto check = [](QButtonGroup* g, int id) {
        if (QAbstractButton* b = g->button(id)) {
            b->setChecked(true);
            return;
        }
        // A position no button has (a baud index of 5 to 7 in the word): nothing is checked.
        g->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is off
        // while the buttons are cleared.
        for (QAbstractButton* b : g->buttons()) b->setChecked(false);
        g->setExclusive(true);
    };
    const bool pcMode = m_engine.Mode() == LinkSetupMode::Pc;
    for (int n = 1; n <= link::kMaxComNumber; ++n) {
        QRadioButton* b = m_com[static_cast<std::size_t>(n)];
        // The port can be changed in PC mode only; in controller mode these buttons are all
        // disabled whatever the engine's list says.
        b->setEnabled(pcMode && m_engine.ComEnabled[static_cast<std::size_t>(n)]);
        b->setToolTip(ToQt(m_engine.ComLabel(n)));
    }
    check(m_comGroup, m_engine.ComChecked());
    check(m_baudrate, m_engine.Positions.Baudrate);
    check(m_parity, m_engine.Positions.Parity);
    check(m_dataLen, m_engine.Positions.DataLen);
    check(m_stopBit, m_engine.Positions.StopBit);
    check(m_format, m_engine.Positions.Format);
    m_dataLenBox->setEnabled(m_engine.DataLenEnabled);
}

void TProtocol::keyPressEvent(QKeyEvent* event) {
    // Escape would close the window past its buttons.
    if (event->key() == Qt::Key_Escape) {
        // Accepted, so that the key does not travel on to the parent widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TProtocol::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Some window managers draw a minimise button whatever the window asks for, and
    // minimising a modal window hides the program with it: it comes straight back.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            // This runs once the state change has been handled. The window may have been closed by
            // then and must not be brought back; if it has been destroyed, `this` as the timer's
            // context cancels the call.
            if (isVisible()) platform::BringToFront(*this);
        });
}

// A close request from the window system, such as a keyboard shortcut, is ignored unless CloseBy()
// is at work.
void TProtocol::closeEvent(QCloseEvent* event) {
    if (m_closing)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// QDialog's own ways of cancelling end here and do nothing while the flag is down.
void TProtocol::reject() {
    if (m_closing) QDialog::reject();
}

}  // namespace korvex::setup
