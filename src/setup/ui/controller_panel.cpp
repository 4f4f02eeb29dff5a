/*
 * Lets the operator edit a controller's present and new settings and runs the re-configuration
 * with them. A choice in a list is read into m_lists, corrected by the format rules and drawn back
 * by Render. SETBtClick copies the lists and accepted stations into the engine and starts it; from
 * then on the engine drives the panel through its callbacks, and Render locks the inputs for as
 * long as it runs. The router's handlers are borrowed for the panel's lifetime and given back in
 * the destructor.
 */
#include "setup/ui/controller_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "firmware/ui/notice_window.h"
#include "link/catalogue.h"
#include "platform/widgets/text.h"
#include "setup/discovery_plan.h"

namespace korvex::setup {

using platform::ToQt;

namespace {
constexpr std::string_view kSyncCaption = KX_TR("通讯协议及站号自动同步功能开启");
constexpr std::string_view kSyncHint = KX_TR("线上所有控制器设为相同的通讯协议, 站号依序递增");
constexpr std::array<const char*, 5> kTitles = {KX_TR("传输速度"), KX_TR("位长度"), KX_TR("同位位"),
                                                KX_TR("停止位"), KX_TR("通讯格式")};

firmware::NoticeKind KindOf(ReconfigNotice notice) {
    return notice == ReconfigNotice::Changing ? firmware::NoticeKind::SettingsChanging
                                              : firmware::NoticeKind::SettingsSynchronised;
}
}  // namespace

// Builds the widgets first, then connects the engine and the router, whose callbacks use those
// widgets.
ControllerPanel::ControllerPanel(link::ProgramState& state, link::MainPortRouter& router,
                                 platform::MessageSink& messages, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_router(router),
      m_messages(messages),
      m_engine(std::make_unique<Reconfiguration>(state, router)) {
    setObjectName("CtrlPL");
    auto* outer = new QVBoxLayout(this);
    m_inputs = new QWidget(this);
    auto* inputs = new QVBoxLayout(m_inputs);
    inputs->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_inputs);

    auto* before = new QGroupBox(ToQt(KX_TR("目前 KVN 通讯协议")), m_inputs);
    auto* beforeGrid = new QGridLayout(before);
    m_beforeAddr = StationField("BeforeAddr", m_before);
    // Both arrays follow ListIndex, and so does kTitles: ReadLists, Render and the loop below pair
    // lists, values and titles by index alone.
    m_current = {List("BaudPreSet", kBaudPreSetItems), List("LengthPreSet", kLengthPreSetItems),
                 List("ParityPreSet", kParityPreSetItems), List("StopPreSet", kStopPreSetItems),
                 List("ProtocolPreSet", kProtocolPreSetItems)};
    auto* after = new QGroupBox(ToQt(KX_TR("变更 KVN 通讯协议")), m_inputs);
    after->setObjectName("KVNAfterPL");
    auto* afterGrid = new QGridLayout(after);
    m_afterAddr = StationField("AfterAddr", m_after);
    m_new = {List("AfterBaud", kAfterBaudItems), List("AfterLength", kAfterLengthItems),
             List("AfterParity", kAfterParityItems), List("AfterStop", kAfterStopItems),
             List("AfterProtocol", kAfterProtocolItems)};
    // The lists and fields were created as children of the panel. Adding them to a grid moves them
    // into its group box inside m_inputs, so disabling m_inputs locks them all.
    for (auto [grid, field, lists] : {std::tuple{beforeGrid, m_beforeAddr, &m_current},
                                      std::tuple{afterGrid, m_afterAddr, &m_new}}) {
        grid->addWidget(new QLabel(ToQt(KX_TR("站号")), this), 0, 0);
        grid->addWidget(field, 1, 0);
        for (std::size_t i = 0; i < kTitles.size(); ++i) {
            const int column = static_cast<int>(i) + 1;
            grid->addWidget(new QLabel(ToQt(kTitles[i]), this), 0, column);
            grid->addWidget((*lists)[i], 1, column);
        }
    }
    inputs->addWidget(before);
    inputs->addWidget(after);
    m_sync = new QCheckBox(ToQt(kSyncCaption), m_inputs);
    m_sync->setObjectName("SyncChk");
    m_sync->setToolTip(ToQt(kSyncHint));
    inputs->addWidget(m_sync);

    m_status = new QLabel(this);
    m_status->setObjectName("AutoDetectLb");
    outer->addWidget(m_status);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("DetectBar");
    m_bar->setTextVisible(false);
    // The bar counts the engine's steps, full at step 3.
    m_bar->setRange(0, kReconfigSteps);
    outer->addWidget(m_bar);

    auto* buttons = new QHBoxLayout;
    m_setBt = new QPushButton(ToQt(KX_TR("设定")), this);
    m_setBt->setObjectName("SETBt");
    m_closeBt = new QPushButton(ToQt(KX_TR("关闭")), this);
    m_closeBt->setObjectName("SetCloseBt");
    buttons->addStretch();
    for (QPushButton* b : {m_setBt, m_closeBt}) {
        // In a dialog, Enter would press an auto-default button; a station typed and confirmed
        // with Enter must not start a write or close the window.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(m_setBt, &QPushButton::clicked, this, [this] { SETBtClick(); });
    connect(m_closeBt, &QPushButton::clicked, this, [this] { SetCloseBtClick(); });

    // Used only when no other notice timer was set. It switches itself off before closing the
    // notice: closing lets the sequence go on, and a timer armed by a next notice must not be
    // switched off afterwards.
    m_ownTimer.OnTimer = [this] {
        m_ownTimer.SetEnabled(false);
        firmware::TDISPUPDATE::CloseShown();
    };

    Reconfiguration& e = *m_engine;
    e.ShowStatus = [this](std::string_view text) { m_status->setText(ToQt(text)); };
    e.ShowProgress = [this](int step) { m_bar->setValue(step); };
    e.ShowNotice = [this](ReconfigNotice notice) { ShowNotice(notice); };
    // setText does not emit textEdited, so m_before is set here by hand; without it the next
    // re-configuration would address the controller at its old station.
    e.CurrentChanged = [this](const ControllerLink& link) {
        SetCurrent(m_lists, link);
        m_before = link.Station;
        m_beforeAddr->setText(QString::number(link.Station));
        Render();
    };
    // Every end shows its message in the status line; only a port error also gets a message
    // window, after the panel has been redrawn.
    e.Ended = [this](ReconfigEnd end, const std::string& message) {
        m_status->setText(ToQt(message));
        Render();
        if (end == ReconfigEnd::PortError) m_messages.Show(window(), message);
    };
    // The router's replies and port losses come here while the window is in this mode.
    m_previousReply = std::move(m_router.HandleLinkSetupReply);
    m_previousPortLost = std::move(m_router.PortLost);
    m_router.PortLost = [this](const link::PortError& error) {
        if (m_engine) m_engine->PortLost(error);
    };
}

// The order matters. The notice is disconnected before it is deleted, so its closing cannot reach
// NoticeClosed. The engine goes next, while the router is still set up for it, and the previous
// handlers are put back last, so that they are what remains in the router.
ControllerPanel::~ControllerPanel() {
    if (m_notice) {
        m_notice->disconnect(this);
        delete m_notice.data();
    }
    m_engine.reset();
    m_router.HandleLinkSetupReply = std::move(m_previousReply);
    m_router.PortLost = std::move(m_previousPortLost);
}

// `activated` reports only the operator's choices, not setCurrentIndex, so Render can set the
// lists without starting another AddrPreSetCloseUp.
QComboBox* ControllerPanel::List(const char* name, auto items) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    for (std::string_view item : items) box->addItem(ToQt(item));
    connect(box, &QComboBox::activated, this, [this](int) { AddrPreSetCloseUp(); });
    return box;
}

// `accepted` only supplies the first text; later edits find their number through the field in
// BeforeAddrChange.
QLineEdit* ControllerPanel::StationField(const char* name, int& accepted) {
    auto* field = new QLineEdit(QString::number(accepted), this);
    field->setObjectName(name);
    field->setMaxLength(3);
    field->setMaximumWidth(60);
    connect(field, &QLineEdit::textEdited, this, [this, field] { BeforeAddrChange(field); });
    return field;
}

// Both sides start from the PC's own settings and station 1. ListsFromWord never yields a
// search-all item, so SETBt can be enabled without a check.
void ControllerPanel::FormShow() {
    m_lists = ListsFromWord(m_state.LinkSettings.Word);
    m_before = m_after = 1;
    m_beforeAddr->setText("1");
    m_afterAddr->setText("1");
    m_setEnabled = true;
    m_bar->setRange(0, kReconfigSteps);
    m_bar->setValue(0);
    m_status->setText(ToQt(link::msg::PressSetToChangeKvnLink));
    Render();
}

// The field may stand empty while m_before or m_after holds the last good station, and that number
// is what SETBtClick uses. The text is written back only when it differs, because setText would
// move the cursor to the end.
void ControllerPanel::BeforeAddrChange(QLineEdit* field) {
    int& accepted = field == m_beforeAddr ? m_before : m_after;
    const QString kept = ToQt(setup::BeforeAddrChange(field->text().toStdString(), accepted));
    if (kept != field->text()) field->setText(kept);
}

void ControllerPanel::ReadLists() {
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        m_lists.Current[i] = m_current[i]->currentIndex();
        m_lists.After[i] = m_new[i]->currentIndex();
    }
}

// Reads all ten lists, not just the one closed up, since a rule may change another: choosing RTU
// also moves the length list to 8 bits.
void ControllerPanel::AddrPreSetCloseUp() {
    ReadLists();
    m_setEnabled = ControllerCloseUp(m_lists);
    Render();
}

// The inputs are locked before Start because it may end at once and call Ended. Its result is not
// needed: Ended has given the reason, and the closing Render unlocks or keeps the lock by what
// Running() says.
void ControllerPanel::SETBtClick() {
    if (!m_setEnabled || m_engine->Running()) return;
    ReadLists();
    m_engine->Current = CurrentLinkOf(m_lists, m_before);
    m_engine->New = NewLinkOf(m_lists, m_after);
    m_engine->Sync = m_sync->isChecked();
    m_inputs->setEnabled(false);
    m_setBt->setEnabled(false);
    m_closeBt->setEnabled(false);
    m_engine->Start();
    Render();
}

// The engine is stopped first, so the port is free by the time the owner closes the window.
void ControllerPanel::SetCloseBtClick() {
    m_engine->Abandon();
    if (CloseWindow) CloseWindow();
}

// Called from within the engine. open() returns without waiting, and the sequence resumes when the
// window's finished signal calls NoticeClosed.
void ControllerPanel::ShowNotice(ReconfigNotice notice) {
    const firmware::NoticeKind kind = KindOf(notice);
    auto* window = new firmware::TDISPUPDATE(kind, this);
    // The window deletes itself once closed; m_notice is a QPointer and turns null then, so the
    // destructor does not delete it twice.
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_notice = window;
    connect(window, &QDialog::finished, this, [this] {
        // m_engine is already null while the engine is being destroyed, so a late close is
        // ignored.
        if (m_engine) m_engine->NoticeClosed();
    });
    // Timer1's next tick closes it: the notice's display time.
    m_timer1->SetInterval(firmware::Notice(kind).CloseAfterMs);
    m_timer1->SetEnabled(true);
    window->open();
}

// Draws m_lists and the engine's state, not the widgets' own: a choice not yet taken over by
// ReadLists would be overwritten. SETBt needs both an idle engine and no current list searching
// all.
void ControllerPanel::Render() {
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        m_current[i]->setCurrentIndex(m_lists.Current[i]);
        m_new[i]->setCurrentIndex(m_lists.After[i]);
    }
    const bool idle = !m_engine->Running();
    m_inputs->setEnabled(idle);
    m_setBt->setEnabled(idle && m_setEnabled);
    m_closeBt->setEnabled(idle);
}

}  // namespace korvex::setup
