/*
 * Builds the monitor window and links it to the engine in both directions. Operator actions go to
 * the engine or to the parameter editors; the engine changes its display records and calls
 * DisplayChanged, and Render then applies the changed records to the widgets. The object name
 * given to a widget is the link between it and its record. The constructor builds the widgets
 * first, then sets the callbacks, applies the whole display once and scales the window. Closing
 * goes through the engine as well, so that an exchange under way can finish before the window
 * disappears.
 */
#include "monitor/ui/tp_monitor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "link/catalogue.h"
#include "monitor/control_names.h"
#include "monitor/monitor_texts.h"
#include "monitor/status_view.h"
#include "monitor/ui/face_panel.h"
#include "monitor/ui/lamp.h"
#include "monitor/ui/trend_chart.h"
#include "params/panel_catalogue.h"
#include "params/protection.h"
#include "params/transfer_texts.h"
#include "params/ui/edit_controls.h"
#include "params/ui/kvn_password.h"
#include "params/ui/para_panel.h"
#include "params/ui/protection_controls.h"
#include "platform/widgets/application.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/placement.h"
#include "platform/widgets/scaling.h"
#include "platform/widgets/text.h"
#include "platform/widgets/wheel_guard.h"

namespace korvex::monitor {

namespace {

using platform::ToQt;

// A label that answers a click (the slots' address labels select the slot).
class ClickableLabel final : public QLabel {
  public:
    // A stored callback takes the place of a signal, so the class does without Q_OBJECT.
    ClickableLabel(const QString& text, std::function<void()> clicked, QWidget* parent)
        : QLabel(text, parent), m_clicked(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    // Acts on the press of any mouse button, without waiting for the release.
    void mousePressEvent(QMouseEvent*) override {
        if (m_clicked) m_clicked();
    }

  private:
    std::function<void()> m_clicked;
};

// Design sizes of the controls that do not follow the window's font, scaled by ScaleTo.
constexpr const char* kDesignFont = "korvexDesignFontPixels";
// ScaleTo computes the scaled sizes from these stored design values, not from the widget's current
// size, so scaling up and down again returns to the same pixels.
constexpr const char* kDesignFixedHeight = "korvexDesignHeight";
// The side of a square button, which ScaleTo also uses for the radius of its border.
constexpr const char* kDesignSize = "korvexDesignSize";
// The window's width at the design height.
constexpr int kDesignWidth = 1000;
constexpr int kProgressRowHeight = 20;

// Returns the widget with its own type, so that creating, naming and adding it fit in one
// expression. The name has to match the engine's record, or the renderer does not find the widget.
template <typename W>
W* Named(W* widget, const std::string& name) {
    widget->setObjectName(ToQt(name));
    return widget;
}

QLineEdit* ValueEdit(const std::string& name, const QColor& colour, QWidget* parent) {
    auto* edit = Named(new QLineEdit("0", parent), name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, colour);
    edit->setPalette(p);
    QFont f = edit->font();
    f.setBold(true);
    f.setPixelSize(10);
    edit->setFont(f);
    // Marks the field for ScaleTo: a size set on the widget itself is not replaced by the font it
    // inherits from the window.
    edit->setProperty(kDesignFont, 10);
    return edit;
}

QProgressBar* Gauge(const std::string& name, QWidget* parent) {
    auto* bar = Named(new QProgressBar(parent), name);
    // The gauge counts in thousandths of its length, so a value of 500 fills half of it.
    bar->setRange(0, 1000);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(10);
    bar->setProperty(kDesignFixedHeight, 10);
    return bar;
}

// The notice of a slot that the poll dropped.
std::string DropLb(int slot) { return "DropLb" + std::to_string(slot); }

QLabel* Label(const std::string& name, std::string_view text, QWidget* parent) {
    return Named(new QLabel(ToQt(text), parent), name);
}

}  // namespace

// m_hidden and m_editor are built from m_engine, so the class has to declare m_engine before them;
// members are initialised in the order of declaration, not in the order of this list.
TPMonitor::TPMonitor(link::ProgramState& state, link::SerialPort& port, link::Scheduler& scheduler,
                     platform::MessageSink* messages, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_engine(state, port, scheduler),
      m_hidden(m_engine, state.ControllerWords.HiddenCommands),
      m_editor(m_engine, state.ControllerWords),
      m_messages(messages),
      m_renderer(*this) {
    setObjectName("PMonitor");
    setWindowTitle(ToQt(text::MonitorMenu));
    m_timer1.setObjectName("Timer1");
    m_timer1.setInterval(1000);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    auto* bar = new QMenuBar(this);
    BuildMenus(*bar);
    root->setMenuBar(bar);
    // The progress of an upload, download or read-back, shown while one runs. Its row keeps
    // its place meanwhile: nothing under the operator's pointer moves when a transfer starts.
    auto* progressRow = new QWidget(this);
    progressRow->setFixedHeight(kProgressRowHeight);
    progressRow->setProperty(kDesignFixedHeight, kProgressRowHeight);
    auto* progressLayout = new QHBoxLayout(progressRow);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    auto* progressLabel = Label(names::ProgressLb, "", progressRow);
    // Only the label and the bar are hidden, not the row that holds them, which is what keeps its
    // height reserved.
    progressLabel->hide();
    auto* progress = Named(new QProgressBar(progressRow), names::ProgressBar);
    progress->setRange(0, 1000);
    progress->setValue(0);
    progress->hide();
    progressLayout->addWidget(progressLabel);
    progressLayout->addWidget(progress, 1);
    root->addWidget(progressRow);

    auto* slotRow = new QHBoxLayout;
    for (int slot = 0; slot < kSlotCount; ++slot) slotRow->addWidget(BuildSlot(slot));
    root->addLayout(slotRow);

    auto* lower = new QHBoxLayout;
    auto* faceColumn = new QVBoxLayout;
    m_face = BuildFacePanel(this);
    faceColumn->addWidget(m_face);
    auto* outputs = new QGridLayout;
    outputs->addWidget(Label(names::FaceO1Lb, link::msg::Output1, this), 0, 0);
    outputs->addWidget(Gauge(names::Out1Qty, this), 0, 1);
    outputs->addWidget(Label(names::FaceO2Lb, link::msg::Output2, this), 1, 0);
    outputs->addWidget(Gauge(names::Out2Qty, this), 1, 1);
    faceColumn->addLayout(outputs);
    faceColumn->addStretch();
    lower->addLayout(faceColumn);
    lower->addWidget(BuildParameterArea(), 1);
    // BuildParameterArea has built the panel on m_panel by now, so the access code is set on a
    // complete panel.
    m_panel.AdjustmentAccessCode = state.ControllerWords.HiddenCommands.AdjustAccessCode;
    m_engine.SetParameterBlockClient(&m_blockClients);
    m_engine.WriteDone = [this](const WriteOutcome& outcome) {
        m_editor.OnWriteDone(outcome);
        // The operator sees the refusal where the panel is, counters panel or not.
        if (outcome.Result != link::ExchangeResult::Good) {
            // Changes the display record rather than the label itself, so record and window stay
            // in step; Render carries it over.
            m_engine.Display().SetVisible(names::ErrMessage, true);
            Render();
        }
    };
    root->addLayout(lower, 1);

    auto* message = Label(names::ErrMessage, "", this);
    message->setAutoFillBackground(true);
    message->hide();
    root->addWidget(message);
    root->addWidget(BuildCountersPanel());

    // Set only after the widgets exist, since Render looks them up by name.
    m_engine.DisplayChanged = [this] { Render(); };
    m_engine.CloseWindow = [this] {
        // Has to be set before close(): closeEvent then accepts at once instead of asking the
        // engine again.
        m_closing = true;
        close();
    };
    m_engine.PortFailed = [this](const link::PortError& error) {
        // Without a message sink the failure is not shown here.
        if (m_messages) m_messages->Show(this, error.Message);
    };
    ConnectTransfer();
    ConnectTrend();
    // What the engine set before the window existed.
    for (const auto& name : m_renderer.Apply(m_engine.Display(), m_engine.Display().Names()))
        m_missing.insert(name);
    // All records have just been applied, so the pending changes are dropped; otherwise the first
    // Render would apply them a second time.
    m_engine.Display().TakeChanges();
    // Comes last because it walks the children that exist at that moment and needs m_face.
    ScaleTo(kDesignHeight);
}

// Rescales the whole window from design values, so it can be called with any height in any order.
// The window's own font comes first, as the widgets without a size of their own inherit it, and
// the menus copy it further down. The width follows the same factor: with a factor of 2 the window
// is 2000 wide.
void TPMonitor::ScaleTo(int height) {
    const double k = platform::ScaleFactor(height);
    m_engine.SetScaleHeight(height);
    m_scaleHeight = height;
    platform::ScaleFont(*this, k);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->parentWidget() == m_face) continue;  // placed with the face below
        // Lamps outside the face scale from the diameter they were created with and need no
        // property.
        if (auto* lamp = dynamic_cast<Lamp*>(w)) lamp->SetScale(k);
        if (w->property(kDesignFont).isValid()) platform::ScaleFont(*w, k);
        if (const QVariant h = w->property(kDesignFixedHeight); h.isValid())
            w->setFixedHeight(platform::Scaled(h.toInt(), k));
        if (const QVariant d = w->property(kDesignSize); d.isValid()) {
            // The style sheet holds the radius as a fixed pixel number, so it is written anew with
            // each size. Half the side keeps the button round: a side of 28 gives a radius of 14.
            const int side = platform::Scaled(d.toInt(), k);
            w->setFixedSize(side, side);
            w->setStyleSheet(
                QString("QToolButton { border-radius: %1px; background: silver; }").arg(side / 2));
        }
    }
    // The drop-down menus are windows of their own: the window's font does not reach them.
    for (QMenu* menu : findChildren<QMenu*>()) menu->setFont(font());
    ScaleFacePanel(*m_face, k);
    resize(platform::Scaled(kDesignWidth, k), height);
    // A hidden window is left where it is; showEvent fits it to the screen when it opens.
    if (isVisible()) FitToScreen();
    FitTrend();
}

void TPMonitor::FitToScreen() { platform::KeepOnScreen(*this); }

// These callbacks lead back into the window, while the members that hold them are destroyed only
// after this body. Emptying them first means that an engine or transfer that still reports
// something during its own destruction does not reach a window that is partly gone.
TPMonitor::~TPMonitor() {
    m_transfer.ShowMessage = nullptr;
    m_transfer.AskYesNo = nullptr;
    m_transfer.ReportReady = nullptr;
    m_transfer.Ended = nullptr;
    m_engine.SetParameterBlockClient(nullptr);
    m_engine.WriteDone = nullptr;
    m_panel.MaxLengthChanged = nullptr;
    m_engine.DisplayChanged = nullptr;
    m_engine.CloseWindow = nullptr;
    m_engine.SetTrendTimer = nullptr;
    m_engine.RestartTrend = nullptr;
    m_engine.PortFailed = nullptr;
}

// The small helpers each return the action they were given, so that creating an item, connecting
// it and disabling it can be nested in one line. The object names let the renderer find the
// actions as it finds widgets.
void TPMonitor::BuildMenus(QMenuBar& bar) {
    auto menu = [&](const char* name, std::string_view title) {
        QMenu* m = bar.addMenu(ToQt(title));
        m->setObjectName(name);
        return m;
    };
    auto item = [](QMenu* m, const std::string& name, std::string_view text) {
        QAction* a = m->addAction(ToQt(text));
        a->setObjectName(ToQt(name));
        return a;
    };
    auto handled = [this](QAction* a, void (TPMonitor::*handler)()) {
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // The items that need an image (or a known file) wait for one.
    auto withImage = [](QAction* a) {
        a->setEnabled(false);
        return a;
    };
    auto download = [this](QAction* a) {
        // Passes the action along, because Download1 and WriteAll share one handler that has to
        // tell them apart.
        connect(a, &QAction::triggered, this, [this, a] { DOWNLOAD1Click(a); });
        return a;
    };
    QMenu* file = menu(names::FileMenu, text::FileMenu);
    handled(item(file, names::Open1, text::Open), &TPMonitor::OPEN1Click);
    withImage(handled(item(file, names::Save1, text::Save), &TPMonitor::SAVE1Click));
    withImage(handled(item(file, names::SaveAs1, text::SaveAs), &TPMonitor::SAVEAS1Click));
    withImage(handled(item(file, names::Compare1, params::transfer_text::CompareMenu),
                      &TPMonitor::COMPARE1Click));
    QMenu* parameters = menu(names::ParameterMenu, text::ParameterMenu);
    handled(item(parameters, names::Upload1, text::Upload), &TPMonitor::UPLOAD1Click);
    withImage(download(item(parameters, names::Download1, text::Download)));
    withImage(download(item(parameters, names::WriteAll, text::WriteAll)));
    handled(item(parameters, names::RampSoakProgram1, text::RampSoak),
            &TPMonitor::RampSoakprogram1Click);
    handled(item(parameters, names::LevelAndHide, text::LevelAndHide),
            &TPMonitor::LevelAndHideClick)
        ->setEnabled(false);
    QMenu* view = menu(names::ViewMenu, text::ViewMenu);
    // Qt flips the tick of a checkable item before it emits triggered, so the handler already sees
    // the new state.
    handled(item(view, names::Setting1, text::Setting), &TPMonitor::SETTING1Click)
        ->setCheckable(true);
    handled(item(view, names::Record1, text::Record), &TPMonitor::RECORD1Click)->setCheckable(true);
    QMenu* monitor = menu(names::MonitorMenu, text::MonitorMenu);
    // One key for each slot, indexed by the slot number: kSlotCount must not exceed these four.
    // Slot 0 is shown as 1 and gets Ctrl+F1.
    const Qt::Key keys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        QAction* a = item(monitor, names::MonitorItem(slot),
                          korvex::text::TrArg(text::MonitorItem, {std::to_string(slot + 1)}));
        a->setShortcut(QKeySequence(Qt::CTRL | keys[slot]));
        // Takes the same path as the slot's own button, so a stop from the menu also counts as the
        // operator's.
        connect(a, &QAction::triggered, this, [this, slot] { RunClick(slot); });
    }
    QMenu* leave = menu(names::LeaveMenu, text::LeaveMenu);
    // Goes through closeEvent, like the window's close button, so the engine is asked here too.
    connect(item(leave, names::Close2, text::CloseMonitor), &QAction::triggered, this,
            [this] { close(); });
    // Has no handler: choosing it just closes the menu and monitoring goes on.
    item(leave, names::Continue1, text::ContinueMonitor);
}

// A null window is accepted; its menu item then does nothing.
void TPMonitor::SetCompanions(QWidget* rampSoak, QWidget* levelAndHide) {
    m_rampSoak = rampSoak;
    m_levelAndHide = levelAndHide;
}

// The companions are windows of their own: they take the monitor's scaled text as they open.
void TPMonitor::RampSoakprogram1Click() {
    if (!m_rampSoak) return;
    m_rampSoak->setFont(font());
    platform::BringToFront(*m_rampSoak);
}

void TPMonitor::LevelAndHideClick() {
    if (!m_levelAndHide) return;
    m_levelAndHide->setFont(font());
    platform::BringToFront(*m_levelAndHide);
}

// Builds one slot as a filled frame around a filled inner widget. The margin of 3 leaves a rim of
// the frame visible, so the frame's colour shows as a border around the slot. The callbacks
// capture the slot number by value, which lets the same code serve each slot.
QWidget* TPMonitor::BuildSlot(int slot) {
    auto* frame = Named(new QFrame(this), names::SelPanel(slot));
    frame->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(3, 3, 3, 3);
    auto* inner = new QWidget(frame);
    inner->setAutoFillBackground(true);
    outer->addWidget(inner);
    auto* grid = new QGridLayout(inner);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);

    auto* address = new ClickableLabel(
        ToQt(text::StationAddress), [this, slot] { m_engine.Adr0LbClick(slot); }, inner);
    address->setObjectName(ToQt(names::AdrLb(slot)));
    address->setAutoFillBackground(true);
    auto* spin = Named(new QSpinBox(inner), names::ComAddr(slot));
    spin->setRange(1, 247);
    spin->setValue(1);
    // Connected only after range and value are set: setRange already lifts the box from 0 to 1,
    // and the engine would take that change for an address entered by the operator.
    connect(spin, &QSpinBox::valueChanged, this,
            [this, slot](int value) { m_engine.ComAddr0Change(slot, value); });
    auto* runLed = new Lamp(ToQt(names::RunLed(slot)), Lamp::Style::CircleOnNavy, 16, inner);
    grid->addWidget(address, 0, 0);
    grid->addWidget(spin, 0, 1);
    grid->addWidget(runLed, 0, 2);
    auto* run = Named(new QPushButton(ToQt(link::msg::CaptionConnect), inner), names::RunBt(slot));
    connect(run, &QPushButton::clicked, this, [this, slot] { RunClick(slot); });
    grid->addWidget(run, 1, 0, 1, 3);

    grid->addWidget(new QLabel(" PV", inner), 2, 0);
    grid->addWidget(ValueEdit(names::Pv(slot), QColor(255, 0, 0), inner), 2, 1);
    grid->addWidget(Label(names::DegLb(slot), "", inner), 2, 2);
    grid->addWidget(new QLabel(" SV", inner), 3, 0);
    grid->addWidget(ValueEdit(names::Sv(slot), QColor(0, 255, 0), inner), 3, 1);

    grid->addWidget(Label(names::O1Lb(slot), link::msg::Output1, inner), 4, 0);
    grid->addWidget(Gauge(names::Out1(slot), inner), 4, 1, 1, 2);
    grid->addWidget(Label(names::O2Lb(slot), link::msg::Output2, inner), 5, 0);
    grid->addWidget(Gauge(names::Out2(slot), inner), 5, 1, 1, 2);

    auto* alarms = Named(new QFrame(inner), names::AlarmPl(slot));
    auto* alarmRow = new QHBoxLayout(alarms);
    alarmRow->setContentsMargins(0, 0, 0, 0);
    const std::string_view alarmTexts[] = {text::Alarm1, text::Alarm2, text::Alarm3};
    for (int a = 1; a <= 3; ++a) {
        alarmRow->addWidget(
            new Lamp(ToQt(names::AlmLed(a, slot)), Lamp::Style::Circle, 12, alarms));
        // Alarms count from 1 in their names, the text array from 0.
        alarmRow->addWidget(Label(names::AlmLb(a, slot), alarmTexts[a - 1], alarms));
    }
    alarmRow->addStretch();
    grid->addWidget(alarms, 6, 0, 1, 3);

    auto* status = Named(new QFrame(inner), names::StatusPl(slot));
    auto* statusGrid = new QGridLayout(status);
    statusGrid->setContentsMargins(0, 0, 0, 0);
    // Each event takes two columns, lamp and label: event 2 uses columns 2 and 3. That makes six
    // columns, which the rows below divide as 3 + 3 and as one span of 6.
    for (int e = 1; e <= 3; ++e) {
        statusGrid->addWidget(
            new Lamp(ToQt(names::EvLed(e, slot)), Lamp::Style::Circle, 12, status), 0, 2 * (e - 1));
        statusGrid->addWidget(Label(names::EvLb(e, slot), "Event " + std::to_string(e), status), 0,
                              2 * e - 1);
    }
    statusGrid->addWidget(Label(names::Ct1Dev(slot), text::Ct1Reset, status), 1, 0, 1, 3);
    statusGrid->addWidget(Label(names::Ct2Dev(slot), "", status), 1, 3, 1, 3);
    statusGrid->addWidget(Label(names::RemoteDev(slot), "", status), 2, 0, 1, 6);
    // The layout gives a hidden frame no room, so the slot stays compact until the status is
    // shown.
    status->hide();
    grid->addWidget(status, 7, 0, 1, 3);
    auto* dropped = Label(DropLb(slot), "", inner);
    // A long notice grows downwards instead of widening the slot.
    dropped->setWordWrap(true);
    dropped->setStyleSheet("QLabel { color: red; }");
    dropped->hide();
    grid->addWidget(dropped, 8, 0, 1, 3);
    // An empty row takes the spare height, so the rows above stay together at the top.
    grid->setRowStretch(9, 1);
    return frame;
}

// Lays the counters out in groups of four columns per slot: number, requests, errors and clear
// button. Slot 2 therefore uses columns 8 to 11. The panel starts hidden.
QWidget* TPMonitor::BuildCountersPanel() {
    auto* panel = Named(new QFrame(this), names::DebugPl);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    // Row 0 names the two counters of every slot, row 1 holds them.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int column = 4 * slot;
        grid->addWidget(new QLabel(ToQt(text::RequestCountHeading), panel), 0, column + 1);
        grid->addWidget(new QLabel(ToQt(text::ErrorCountHeading), panel), 0, column + 2);
        grid->addWidget(new QLabel(QString::number(slot + 1), panel), 1, column);
        grid->addWidget(Label(names::ExecCnt(slot), "0", panel), 1, column + 1);
        grid->addWidget(Label(names::ErrCnt(slot), "0", panel), 1, column + 2);
        auto* clear = Named(new QToolButton(panel), names::ClrBt(slot));
        clear->setFixedSize(14, 14);
        clear->setProperty(kDesignSize, 14);
        clear->setStyleSheet("QToolButton { border-radius: 7px; background: silver; }");
        // Reacts to the press, not to the completed click, so the counters are cleared as soon as
        // the button goes down.
        connect(clear, &QToolButton::pressed, this,
                [this, slot] { m_engine.ClrBt0MouseDown(slot); });
        grid->addWidget(clear, 1, column + 3);
    }
    const std::pair<std::string_view, const char*> readings[] = {
        {text::ColdJunctionTemperature, names::ColdShow},
        {text::InputVoltage, names::Uv},
        {text::ColdJunctionVoltage, names::ColdmVShow},
        {text::CycleTimeCaption, names::CycleTime},
    };
    // Each reading also takes four columns, in line with the slots above: the caption at 0, the
    // value across 1 to 3, then the next caption at 4. The two increments and the added 2 make up
    // that step.
    int column = 0;
    for (const auto& [caption, name] : readings) {
        grid->addWidget(new QLabel(ToQt(caption), panel), 2, column++);
        grid->addWidget(Label(name, "", panel), 2, column++, 1, 3);
        column += 2;
    }
    panel->hide();
    return panel;
}

// The parameter panel ParaPL and the trend chart share the area beside the face.
QWidget* TPMonitor::BuildParameterArea() {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    // The panel scrolls where the screen is smaller than the panel.
    auto* scroll = new QScrollArea(area);
    scroll->setObjectName("ParaScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the holder follow the width of the scroll area; without it the holder would keep its
    // own size.
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget(scroll);
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    QGroupBox* para = params::BuildParaPanel(m_panel, holder);
    holderColumn->addWidget(para);
    // Created before the protection controls are connected, as they are handed a reference to it.
    // The window is its parent and deletes it.
    m_password = new params::TKVNPassword(this);
    params::ConnectProtectionControls(*para, m_protection, m_hidden, m_panel, *m_password);
    params::ConnectEditControls(*para, m_editor, m_messages,
                                [this](const std::string& list) { ShowStationValue(list); });
    // The wheel scrolls the panel; it changes only the control that has the focus.
    platform::KeepWheelForScrolling(*para);
    // A freshly decoded block puts the station's values back into the boxes, including those whose
    // record did not change.
    m_blockClients.BlockDecoded = [this] { ShowStationValues(); };
    holderColumn->addStretch();
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    // The chart gets a function instead of a number, so it can ask for the selected slot whenever
    // it needs it and follows a change of selection.
    m_drawIme = new TrendChart(
        m_trend, [this] { return int{m_engine.State().SelectedSlot}; }, area);
    m_drawIme->hide();
    // With a stretch of 0 and this alignment the chart keeps its own size, and the scroll area
    // takes the rest of the height.
    column->addWidget(m_drawIme, 0, Qt::AlignTop | Qt::AlignLeft);
    return area;
}

// Puts one control back to what the display record says, whatever the operator left in it. Render
// alone cannot do this, since it handles only records that have changed. A name without a control,
// or a record without a value, leaves everything as it is.
void TPMonitor::ShowStationValue(const std::string& name) {
    QObject* o = m_renderer.Find(name);
    if (!o) return;
    const ControlView& v = m_engine.Display().At(name);
    if (auto* edit = qobject_cast<QLineEdit*>(o)) {
        // Equal text is not set again, because setText moves the cursor to the end and clears the
        // undo history.
        if (v.Text && edit->text() != ToQt(*v.Text)) edit->setText(ToQt(*v.Text));
    } else if (auto* box = qobject_cast<QComboBox*>(o)) {
        const int item = v.Value.value_or(-1);
        if (!v.Value || box->currentIndex() == item) return;
        // Setting the index emits the same signal as a choice by the operator; blocked, the
        // restored value is not taken for an edit.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(item);
    }
}

// PassEdit and the password lists are skipped, so an arriving block does not disturb a password
// entry.
void TPMonitor::ShowStationValues() {
    // Also the boxes whose text the display already had: what the operator typed, refused or
    // unreadable, does not stay in them.
    for (const params::PanelControl& c : params::PanelControls())
        if ((c.Kind == params::ControlKind::Edit && c.Name != "PassEdit") ||
            (c.Kind == params::ControlKind::List && !params::IsPasswordList(c.Name)))
            ShowStationValue(c.Name);
}

// Applies the changed records, then updates what depends on the state of the stations rather than
// on a record: the scroll position and the notices. Names without a control are collected in
// m_missing for MissingControls.
void TPMonitor::Render() {
    const std::vector<std::string> changed = m_engine.Display().TakeChanges();
    for (const auto& name : m_renderer.Apply(m_engine.Display(), changed)) m_missing.insert(name);
    ShowNewStationFromTop();
    ShowDroppedStations();
}

void TPMonitor::RunClick(int slot) {
    // Marks the slot while the engine handles the click. If the engine triggers Render within that
    // call, ShowDroppedStations sees the mark and does not report the operator's own stop as a
    // lost station.
    m_operatorSlot = slot;
    m_engine.RunBt0Click(slot);
    m_operatorSlot = -1;
    ShowDroppedStations();
}

// Compares each station with its state at the previous call, so a notice appears only on the
// change from running to stopped. Once shown it stays, because later calls find the slot already
// stopped; it goes when the station runs again or the window is opened anew.
void TPMonitor::ShowDroppedStations() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const MonitorStation& station = m_engine.Station(slot);
        const bool wasRunning = m_running[static_cast<std::size_t>(slot)];
        // Updated before the checks below, so the change is used up even where no notice is shown.
        m_running[static_cast<std::size_t>(slot)] = station.Running;
        auto* notice = findChild<QLabel*>(ToQt(DropLb(slot)));
        if (!notice) continue;
        if (station.Running) {
            notice->hide();
        } else if (wasRunning && slot != m_operatorSlot && !m_closing && isVisible()) {
            // Stopped by the poll, not by the operator: the station stopped answering.
            notice->setText(ToQt(text::StationDropped).arg(station.Address));
            notice->show();
        }
    }
}

void TPMonitor::ShowNewStationFromTop() {
    // Another station's panel starts at its top; the one being read again keeps the place
    // the operator scrolled to.
    const int slot = m_engine.State().SelectedSlot;
    const MonitorStation& station = m_engine.Station(slot);
    const std::optional<std::pair<int, int>> shown =
        station.Running ? std::optional(std::pair(slot, station.Address)) : std::nullopt;
    // Slot and address are compared together: going from slot 0 at address 5 to slot 0 at address
    // 6 counts as another station and scrolls to the top. A stopped station compares as empty, so
    // stopping and starting the same one also begins at the top.
    if (shown == m_panelStation) return;
    m_panelStation = shown;
    if (auto* scroll = findChild<QScrollArea*>("ParaScroll"))
        scroll->verticalScrollBar()->setValue(0);
}

// Checks all names of the display, not just those rendered so far, and adds them to the ones that
// Render and the constructor have already missed.
std::vector<std::string> TPMonitor::MissingControls() {
    for (const auto& name : m_engine.Display().Names())
        if (!m_renderer.Find(name)) m_missing.insert(name);
    return {m_missing.begin(), m_missing.end()};
}

void TPMonitor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. The engine is not started again for them.
    if (event->spontaneous()) return;
    FitToScreen();
    FitTrend();
    // A mark left from an earlier closing would let the next close pass without asking the engine.
    m_closing = false;
    m_engine.FormShow();
    // Notices from an earlier showing are out of date once the window opens again.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (auto* notice = findChild<QLabel*>(ToQt(DropLb(slot)))) notice->hide();
}

void TPMonitor::closeEvent(QCloseEvent* event) {
    // When the whole program ends there is no waiting for a reply: the engine stops at once and
    // the window accepts.
    if (platform::ProgramEnding::Now()) {
        m_engine.EndNow();
        m_closing = false;
        event->accept();
        return;
    }
    // A request on the line finishes first; the engine closes the window at its reply.
    if (m_closing || m_engine.Close2Click()) {
        // Either the engine asked for the closing through CloseWindow, in which case Close2Click
        // is not called again, or it has just agreed. The mark is cleared so that the next closing
        // asks afresh.
        m_closing = false;
        event->accept();
        return;
    }
    // The window stays open for now; CloseWindow closes it later with m_closing set.
    event->ignore();
}

}  // namespace korvex::monitor
