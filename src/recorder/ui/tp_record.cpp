/*
 * Builds the recorder dialog's controls in code and joins them to the engine, the chart and the
 * replay controller. Operator input goes down through Qt signals and an event filter; changes come
 * back through std::function callbacks, and Render() then rewrites the controls from the two views
 * and the chart. As Render() writes into the same widgets whose signals feed those objects, it
 * blocks signals where a write would look like operator input. The widgets must exist before
 * Connect() runs, and Connect() comes before the first Render(). ScaleTo() fits fonts and chart to
 * the window, but leaves them alone while a recording or a replay is active.
 */
#include "recorder/ui/tp_record.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "link/catalogue.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/placement.h"
#include "platform/widgets/scaling.h"
#include "platform/widgets/text.h"
#include "recorder/csv_export.h"
#include "recorder/ui/recd_ime.h"

namespace korvex::recorder {

namespace {

using platform::ToQt;

constexpr int kDesignHeight = 600;
constexpr int kDesignWidth = 800;
// Entry i names chart::kStandardColours[i], and the same index goes to BGColorChange as the chosen
// item. Reordering one table alone would put names beside the wrong swatches.
constexpr const char* kColourNames[16] = {
    KX_TR("黑"), KX_TR("褐红"), KX_TR("绿"),   KX_TR("橄榄"), KX_TR("海军蓝"), KX_TR("紫"),
    KX_TR("青"), KX_TR("灰"),   KX_TR("银"),   KX_TR("红"),   KX_TR("黄绿"),   KX_TR("黄"),
    KX_TR("蓝"), KX_TR("紫红"), KX_TR("水绿"), KX_TR("白")};

// QColor::name() gives the "#rrggbb" form that style sheets accept, so {255, 0, 0} becomes
// "#ff0000".
QString Css(chart::Rgb c) { return QColor(c.R, c.G, c.B).name(); }

// Copies the recorder's colour type into the chart's. at() throws for a slot outside the table; a
// negative slot turns into a huge index and throws as well.
chart::Rgb SlotRgb(int slot) {
    const Rgb c = kSlotColours.at(static_cast<std::size_t>(slot));
    return {c.R, c.G, c.B};
}

QString SpinCss(SpinColour c) {
    const char* colour = c == SpinColour::Red      ? "red"
                         : c == SpinColour::Silver ? "silver"
                                                   : "white";
    return QString("QSpinBox { background: %1; color: black; }").arg(colour);
}

// Hands back the same pointer with its type kept, so a widget can be created, named and stored in
// one expression.
template <typename W>
W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The parent owns the button and supplies the icon through its style. For a checkable button
// clicked(bool) carries the new state, which SaveBtClick and RePlayBtClick receive as `down`.
QToolButton* ToolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                        std::string_view hint, bool checkable) {
    auto* b = Named(new QToolButton(parent), name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(ToQt(hint));
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    return b;
}

// A label that keeps the room of its text.
QLabel* Caption(std::string_view text, QWidget* parent) {
    auto* label = new QLabel(ToQt(text), parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

// Slots count from 0 and captions from 1, so slot 0 reads "通讯地址 1".
QString SlotCaption(int slot) { return ToQt(KX_TR("通讯地址 %1")).arg(slot + 1); }

}  // namespace

// m_replay keeps references to the engine and the chart, and the chart reaches its slots through
// the engine, so the members must stay declared in the order engine, chart, replay. The widgets
// are built in the body, once all three exist.
TPRecord::TPRecord(link::ProgramState& state, link::Port1Router& router, link::Scheduler& scheduler,
                   platform::MessageSink* messages, QWidget* parent)
    : QDialog(parent),
      m_engine(state, router, scheduler),
      m_chart([this](int slot) -> RecorderSlot& { return m_engine.Slot(slot); }),
      m_replay(m_engine, m_chart, scheduler),
      m_messages(messages) {
    setObjectName("PRecord");
    setWindowTitle(ToQt(KX_TR("Korvex控制器记录程序")));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(3);
    root->addWidget(BuildCommandRow());
    root->addWidget(BuildOptionRow());
    m_recdIme = new RecdIme(m_chart, this);
    root->addWidget(m_recdIme, 0, Qt::AlignLeft);
    m_trackBar = Named(new QSlider(Qt::Horizontal, this), "TrackBar");
    // There is nothing to slide over until a replay supplies TrackBarMax; Render() sets the real
    // range.
    m_trackBar->setRange(0, 0);
    root->addWidget(m_trackBar);
    root->addWidget(BuildSlots());
    m_errMess = Named(new QLabel(this), "ErrMess");
    m_errMess->setMinimumWidth(200);
    root->addWidget(m_errMess);
    root->addStretch();
    Connect();
    Render();
}

// The callbacks capture `this` and reach the widgets, so they are detached before FormClose(),
// which could otherwise call Render() or open a message box in a half-destroyed window.
// FormClose() also runs in closeEvent, so this may be its second call.
TPRecord::~TPRecord() {
    m_engine.ViewChanged = nullptr;
    m_engine.StoreTrendValue = nullptr;
    m_engine.StoreSampleTime = nullptr;
    m_engine.DrawNewSample = nullptr;
    m_engine.ClearChart = nullptr;
    m_engine.ConfirmOverwrite = nullptr;
    m_engine.FileFailed = nullptr;
    m_engine.PortFailed = nullptr;
    m_replay.ViewChanged = nullptr;
    m_replay.FileFailed = nullptr;
    m_chart.Changed = nullptr;
    m_engine.FormClose();
}

QWidget* TPRecord::BuildCommandRow() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    m_saveBt = ToolButton(row, "SaveBt", QStyle::SP_DialogSaveButton, KX_TR("纪录资料存盘"), true);
    m_rePlayBt =
        ToolButton(row, "RePlayBt", QStyle::SP_FileDialogContentsView, KX_TR("显示记录资料"), true);
    m_exportBt = Named(new QToolButton(row), "ExportCsvBt");
    m_exportBt->setText(ToQt(KX_TR("导出CSV")));
    m_exportBt->setToolTip(ToQt(KX_TR("把重播中的纪录档案导出为 CSV 档案")));
    h->addWidget(m_saveBt);
    h->addWidget(m_rePlayBt);
    h->addWidget(m_exportBt);

    // The object name is also the selector of the style sheet in Render() ("QFrame#BackGndP"),
    // which keeps the red or lime background off the button inside. Renaming the frame means
    // changing that selector too.
    m_backGndP = Named(new QFrame(row), "BackGndP");
    m_backGndP->setAutoFillBackground(true);
    auto* start = new QHBoxLayout(m_backGndP);
    start->setContentsMargins(3, 3, 3, 3);
    m_startBt = Named(new QPushButton(m_backGndP), "StartBt");
    start->addWidget(m_startBt);
    h->addWidget(m_backGndP);

    h->addWidget(Caption(KX_TR("取样时间"), row));
    // SampleEdit "0.5" stands over the spin box when its value is 0.
    auto* sample = new QWidget(row);
    auto* stack = new QGridLayout(sample);
    stack->setContentsMargins(0, 0, 0, 0);
    m_sampleTime = Named(new QSpinBox(sample), "SampleTime");
    m_sampleTime->setRange(0, kMaxSampleTime);
    m_sampleEdit = Named(new QLineEdit("0.5", sample), "SampleEdit");
    m_sampleEdit->setReadOnly(true);
    stack->addWidget(m_sampleTime, 0, 0);
    // Both widgets share cell 0,0. The line edit was created after the spin box, so it lies on
    // top, and hiding it uncovers the spin box.
    stack->addWidget(m_sampleEdit, 0, 0, Qt::AlignLeft);
    h->addWidget(sample);

    h->addWidget(Named(Caption(KX_TR("执行次数"), row), "ExecCntLb"));
    m_loopCnt = Named(new QLineEdit(row), "LoopCnt");
    // Nine digits give at most 999999999, which still fits a 32-bit integer.
    m_loopCnt->setMaxLength(9);
    m_loopCnt->installEventFilter(this);
    h->addWidget(m_loopCnt);

    m_playPl = Named(new QFrame(row), "PlayPL");
    auto* play = new QHBoxLayout(m_playPl);
    play->setContentsMargins(0, 0, 0, 0);
    m_playBt = ToolButton(m_playPl, "PlayBt", QStyle::SP_MediaPlay, KX_TR("播放"), false);
    m_pauseBt = ToolButton(m_playPl, "PauseBt", QStyle::SP_MediaPause, KX_TR("暂停"), false);
    m_stopBt = ToolButton(m_playPl, "StopBt", QStyle::SP_MediaStop, KX_TR("停止"), false);
    play->addWidget(m_playBt);
    play->addWidget(m_pauseBt);
    play->addWidget(m_stopBt);
    h->addWidget(m_playPl);
    h->addStretch();
    m_exitBt3 =
        ToolButton(row, "ExitBt3", QStyle::SP_DialogCloseButton, KX_TR("离开温度记录程序"), false);
    h->addWidget(m_exitBt3);
    return row;
}

QWidget* TPRecord::BuildOptionRow() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Caption(KX_TR("显示方式"), row));
    m_displayMd = Named(new QComboBox(row), "DisplayMd");
    // The item order has a meaning: index 1 is the fixed scale, both in the signal handler in
    // Connect() and when Render() selects the item.
    m_displayMd->addItems({ToQt(KX_TR("自动刻度")), ToQt(KX_TR("固定刻度"))});
    m_displayMd->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    h->addWidget(m_displayMd);
    h->addWidget(Caption(KX_TR("最大刻度"), row));
    m_maxScale = Named(new QLineEdit(ToQt(m_chart.MaxScale), row), "MaxScale");
    h->addWidget(m_maxScale);
    h->addWidget(Caption(KX_TR("最小刻度"), row));
    m_minScale = Named(new QLineEdit(ToQt(m_chart.MinScale), row), "MinScale");
    h->addWidget(m_minScale);
    for (QLineEdit* e : {m_maxScale, m_minScale}) {
        e->setMaxLength(6);
        e->setMaximumWidth(70);
    }
    h->addWidget(Caption(KX_TR("背景颜色"), row));
    m_bgColor = Named(new QComboBox(row), "BGColor");
    for (int i = 0; i < 16; ++i) {
        QPixmap swatch(14, 14);
        const chart::Rgb c = chart::kStandardColours[i];
        swatch.fill(QColor(c.R, c.G, c.B));
        m_bgColor->addItem(QIcon(swatch), ToQt(kColourNames[i]));
    }
    // Filling the list and choosing white both change the current index, but Connect() has not run
    // yet, so BGColorChange is not called for them.
    m_bgColor->setCurrentIndex(kWhiteItem);
    m_bgColor->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    h->addWidget(m_bgColor);
    h->addStretch();
    return row;
}

// Lays the slots out as grid columns: caption in row 0, address in row 1, value in row 2. The
// arrays filled here let Render() and eventFilter() find a widget by its slot number.
QWidget* TPRecord::BuildSlots() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const chart::Rgb c = SlotRgb(slot);
        auto* caption = Named(new QLabel(SlotCaption(slot), box), QString("DevicePL%1").arg(slot));
        caption->setAlignment(Qt::AlignCenter);
        caption->setCursor(Qt::PointingHandCursor);
        // Slots from 8 upward get black text and the others white, so this limit depends on the
        // order of kSlotColours.
        const bool light = slot >= 8;
        caption->setStyleSheet(QString("QLabel { background: %1; color: %2; padding: 2px; }")
                                   .arg(Css(c), light ? "black" : "white"));
        // A QLabel has no clicked signal; eventFilter() turns a mouse press on it into
        // DevicePL0Click().
        caption->installEventFilter(this);
        m_devicePl[static_cast<std::size_t>(slot)] = caption;
        auto* address = Named(new QSpinBox(box), QString("ComAddr%1").arg(slot));
        // 0 has to stay in the range, as it marks a slot that is not in use.
        address->setRange(0, 247);
        m_comAddr[static_cast<std::size_t>(slot)] = address;
        auto* pv = Named(new QLineEdit(box), QString("PV%1").arg(slot));
        pv->setReadOnly(true);
        pv->setAlignment(Qt::AlignRight);
        pv->setStyleSheet(QString("QLineEdit { color: %1; }").arg(Css(c)));
        m_pv[static_cast<std::size_t>(slot)] = pv;
        grid->addWidget(caption, 0, slot);
        grid->addWidget(address, 1, slot);
        grid->addWidget(pv, 2, slot);
    }
    // The address box of slot 2 answers a click as its caption panel does.
    if (auto* edit = m_comAddr[1]->findChild<QLineEdit*>()) edit->installEventFilter(this);
    return box;
}

// Runs once, from the constructor. The lambdas given to the engine, the replay and the chart
// outlive this call, so a callback added here also needs its reset in the destructor.
void TPRecord::Connect() {
    m_engine.ViewChanged = [this] { Render(); };
    // The engine passes slot and value but no sample number, so the number is read from
    // SampleCounter() at the moment of the call. The counter must therefore still belong to this
    // sample when the engine reports the value.
    m_engine.StoreTrendValue = [this](int slot, int value) {
        m_chart.StoreTrendValue(slot, m_engine.SampleCounter(), value);
    };
    m_engine.StoreSampleTime = [this](std::int64_t n, const RecordTime& t) {
        m_chart.StoreSampleTime(n, t);
    };
    m_engine.DrawNewSample = [this](std::int64_t n) { m_chart.DrawNewSample(n); };
    // A newest sample of -1 means an empty store, which Render() tests as Newest() < 0. The store
    // and the marks are emptied before the drawing is cleared, so the clearing does not start from
    // old samples.
    m_engine.ClearChart = [this] {
        m_chart.SetNewest(-1);
        m_chart.ForgetMarks();
        m_chart.ClearChart();
    };
    m_engine.ConfirmOverwrite = [this](const std::string& question) {
        return m_messages && m_messages->Confirm(this, question);
    };
    m_engine.FileFailed = [this](const std::string& message) { ShowMessage(message); };
    m_engine.PortFailed = [this](const link::PortError& e) { ShowMessage(e.Message); };
    m_replay.ViewChanged = [this] { Render(); };
    m_replay.FileFailed = [this](const std::string& message) { ShowMessage(message); };
    // The status line is written only when the chart's text differs from the last one. Otherwise a
    // plain redraw would replace a newer engine message with an old sample time.
    m_chart.Changed = [this] {
        if (m_chart.StatusText != m_chartStatus) {
            m_chartStatus = m_chart.StatusText;
            ShowStatus(m_chartStatus);
        }
        Render();
    };

    connect(m_startBt, &QPushButton::clicked, this, [this] { m_engine.StartBtClick(); });
    // valueChanged also fires when code calls setValue(), hence the signal blocker around the
    // matching write in Render(). The address boxes and the slider work the same way.
    connect(m_sampleTime, &QSpinBox::valueChanged, this,
            [this](int v) { m_engine.SampleTimeChange(v); });
    for (int slot = 0; slot < kSlotCount; ++slot)
        connect(m_comAddr[static_cast<std::size_t>(slot)], &QSpinBox::valueChanged, this,
                [this, slot](int v) { m_engine.ComAddrChange(slot, v); });
    // clicked comes from the operator and not from setChecked(), so Render() can put the button up
    // or down without starting a save or a replay.
    connect(m_saveBt, &QToolButton::clicked, this, &TPRecord::SaveBtClick);
    connect(m_rePlayBt, &QToolButton::clicked, this, &TPRecord::RePlayBtClick);
    connect(m_exportBt, &QToolButton::clicked, this, &TPRecord::ExportCsvClick);
    connect(m_exitBt3, &QToolButton::clicked, this, &QDialog::close);
    connect(m_playBt, &QToolButton::clicked, this, [this] { m_replay.PlayBtClick(); });
    connect(m_pauseBt, &QToolButton::clicked, this, [this] { m_replay.PauseBtClick(); });
    connect(m_stopBt, &QToolButton::clicked, this, [this] { m_replay.StopBtClick(); });
    connect(m_trackBar, &QSlider::valueChanged, this,
            [this](int position) { m_replay.TrackBarChange(position); });
    connect(m_displayMd, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_chart.DisplayMdChange(index == 1 ? ScaleMode::Fixed : ScaleMode::Automatic);
    });
    // textEdited reports typing but not setText(), so Render() can refill the field without a
    // blocker. The text is just stored here; no redraw is asked for.
    connect(m_maxScale, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_chart.MaxScale = platform::FromQt(t); });
    connect(m_minScale, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_chart.MinScale = platform::FromQt(t); });
    connect(m_bgColor, &QComboBox::currentIndexChanged, this,
            [this](int item) { m_chart.BGColorChange(item); });
}

// Brings the controls into line with the engine, replay and chart state, and may be called at any
// time after a change. A call that arrives while another is under way is dropped, not queued.
void TPRecord::Render() {
    if (m_rendering) return;
    m_rendering = true;
    const RecorderView& v = m_engine.View();
    const ReplayView& r = m_replay.View();
    const bool replay = r.Active;

    m_startBt->setText(ToQt(v.StartBtCaption));
    m_startBt->setToolTip(ToQt(v.StartBtHint));
    m_backGndP->setStyleSheet(QString("QFrame#BackGndP { background: %1; }")
                                  .arg(v.BackGndPColour == PanelColour::Red ? "red" : "lime"));
    m_backGndP->setVisible(!replay);
    m_playPl->setVisible(replay);
    m_exportBt->setVisible(replay);
    {
        // Without the blocker a new value would return to the engine through SampleTimeChange() as
        // if the operator had entered it.
        const QSignalBlocker block(m_sampleTime);
        m_sampleTime->setValue(v.SampleTime);
    }
    m_sampleTime->setEnabled(v.SampleTimeEnabled);
    m_sampleEdit->setVisible(v.SampleEditVisible);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        QSpinBox* box = m_comAddr[i];
        {
            const QSignalBlocker block(box);
            box->setValue(v.ComAddr[i]);
        }
        box->setEnabled(v.ComAddrEnabled);
        box->setStyleSheet(SpinCss(v.ComAddrColour[i]));
        // Live: the values as the engine took them; replay: as the chart drew them ("Err"
        // where a record holds no value).
        // A slot the file does not use stays blank rather than showing its stored 0.
        const bool blank = replay && (m_chart.Newest() < 0 || v.ComAddr[i] == 0);
        const std::string& text = replay ? m_chart.PV[i] : v.PV[i];
        m_pv[i]->setText(ToQt(blank ? std::string() : text));
    }
    {
        const QSignalBlocker a(m_saveBt);
        const QSignalBlocker b(m_rePlayBt);
        // Qt has already toggled a clicked button when its handler runs. Setting it from the real
        // state puts it up again after a cancelled dialog or a file that could not be opened.
        m_saveBt->setChecked(v.SaveBtDown);
        m_rePlayBt->setChecked(replay);
    }
    m_saveBt->setEnabled(!replay && v.SaveBtEnabled);
    // While replaying, the replay controller decides whether the button can be used; otherwise the
    // engine does.
    m_rePlayBt->setEnabled(replay ? r.RePlayBtEnabled : v.RePlayBtEnabled);
    m_playBt->setEnabled(r.PlayBtEnabled);
    m_pauseBt->setEnabled(r.PauseBtEnabled);
    m_stopBt->setEnabled(r.StopBtEnabled);
    {
        const QSignalBlocker block(m_trackBar);
        // QSlider works with int while the positions have 64 bits, so a maximum of 3000000000 is
        // cut to 2147483647. The range goes first because setValue() clamps to the current one:
        // with 0..0 still in force, position 50 would end up as 0.
        m_trackBar->setRange(0, static_cast<int>(std::min<std::int64_t>(r.TrackBarMax, INT_MAX)));
        m_trackBar->setValue(static_cast<int>(std::min<std::int64_t>(r.TrackBarPosition, INT_MAX)));
    }
    m_trackBar->setEnabled(replay && r.TrackBarEnabled);
    m_loopCnt->setEnabled(replay && r.LoopCntEnabled);
    const QString loopCnt = ToQt(replay ? r.LoopCnt : v.LoopCnt);
    // setText() moves the cursor to the end and drops the selection, so an unchanged text is left
    // alone while the operator types in it.
    if (m_loopCnt->text() != loopCnt) m_loopCnt->setText(loopCnt);
    // The scale fields while idle, in fixed mode.
    const bool fixed = m_chart.Mode() == ScaleMode::Fixed;
    {
        const QSignalBlocker block(m_displayMd);
        m_displayMd->setCurrentIndex(fixed ? 1 : 0);
    }
    m_displayMd->setEnabled(v.ScaleControlsEnabled);
    m_maxScale->setEnabled(v.ScaleControlsEnabled && fixed);
    m_minScale->setEnabled(v.ScaleControlsEnabled && fixed);
    // A field with the focus may be in the middle of an edit and is not overwritten. Its text has
    // already reached the chart through textEdited.
    if (!m_maxScale->hasFocus()) m_maxScale->setText(ToQt(m_chart.MaxScale));
    if (!m_minScale->hasFocus()) m_minScale->setText(ToQt(m_chart.MinScale));
    // Compared with the last engine text, not with the label, so an unchanged engine message does
    // not push out a newer line from the chart or an export.
    if (v.ErrMess != m_engineErrMess) {
        m_engineErrMess = v.ErrMess;
        ShowStatus(m_engineErrMess);
    }
    m_rendering = false;
}

void TPRecord::ShowStatus(const std::string& text) {
    m_errMess->setText(ToQt(text));
    m_errMess->setVisible(true);
}

// The status line is set before the box opens, so the text stays readable after the box is closed
// and is still shown when there is no message sink.
void TPRecord::ShowMessage(const std::string& text) {
    ShowStatus(text);
    if (m_messages) m_messages->Show(this, text);
}

// ChooseFile, when set, takes the place of both dialogs. A missing dialog gives "" just like a
// cancelled one, so callers have a single case to test.
std::string TPRecord::Choose(bool save, const QString& filter, const QString& suffix) {
    if (ChooseFile) return ChooseFile(save, filter, suffix);
    platform::FileDialog* dialog = save ? m_saveDialog : m_openDialog;
    if (!dialog) return {};
    return dialog->Execute(this, platform::FromQt(filter), platform::FromQt(suffix));
}

// A click while saving is armed disarms it whatever `down` says, and so does a raised button. Only
// a press with nothing armed asks for a file.
void TPRecord::SaveBtClick(bool down) {
    if (m_engine.SavingArmed() || !down) {
        m_engine.DisarmSaving();
        Render();
        return;
    }
    const std::string path = Choose(true, ToQt(kRecordFileFilter), "rec");
    // An empty path skips ArmSaving() altogether. Cancelling and a failed arming both end
    // disarmed, and Render() then raises the button.
    if (path.empty() || !m_engine.ArmSaving(path)) m_engine.DisarmSaving();
    Render();
}

void TPRecord::RePlayBtClick(bool down) {
    if (!down) {
        m_replay.Leave();
        return;
    }
    // The engine is switched over before the file dialog opens. That is why the cancelled path
    // below calls Leave() although Enter() was never reached.
    m_engine.EnterReplay();
    const std::string path = Choose(false, ToQt(kRecordFileFilter), "rec");
    if (path.empty()) {
        m_replay.Leave();
        return;
    }
    if (!m_replay.Enter(path)) {
        ShowStatus(m_replay.LastError());
        if (m_messages)
            m_messages->ShowOkCancel(this, m_replay.LastError(), link::msg::FileErrorCaption);
    }
    Render();
}

// Serves all the slots, despite the 0 in its name. The engine must take the click first, since
// AnySlotShown() and the redraw depend on the result. With neither a recording nor a replay there
// is no curve to refresh. Otherwise the chart is cleared if no slot is left, redrawn from its
// store while recording, or drawn again up to the current sample in replay.
void TPRecord::DevicePL0Click(int slot) {
    m_engine.DevicePL0Click(slot);
    const bool replaying = m_replay.Active();
    if (!m_engine.Running() && !replaying) return;
    if (!m_chart.AnySlotShown())
        m_chart.ClearChart();
    else if (m_engine.Running())
        m_chart.RedrawChart();
    else
        m_replay.SeekReplay();
}

void TPRecord::ExportCsvClick() {
    // The button is hidden outside replay, but this handler is public and can be called directly.
    if (!m_replay.Active()) return;
    const std::string path = Choose(true, kCsvFileFilter, "csv");
    if (path.empty()) return;
    // The export gets the path of the replayed file and not the records loaded for the chart, so
    // it does not depend on the replay position.
    const CsvExportResult result = ExportRecordsAsCsvFile(m_replay.Reader().Path(), path);
    if (!result.Ok) return ShowMessage(result.Error);
    ShowStatus(
        korvex::text::TrArg(KX_TR("已导出 %1 笔纪录至 %2"), {std::to_string(result.Rows), path}));
}

void TPRecord::ScaleTo(int height, int width) {
    // The design is 800 x 600: on a screen narrower than 4:3 the width sets the scale, so the
    // chart stays within the window, its margins included.
    const QMargins margins = layout()->contentsMargins();
    const int inside = width - margins.left() - margins.right();
    // With side margins of 4, a 1920 x 1080 window has 1912 inside; 1912 * 600 / 800 = 1434, so
    // the height of 1080 decides and the scale is 1.8. At 1000 x 900 the 992 inside gives 744,
    // which is less than 900, and the scale is 1.24. The lower limit of 1 keeps a tiny window from
    // giving zero or a negative size.
    const int effective = std::max(1, std::min(height, inside * kDesignHeight / kDesignWidth));
    const int across = std::max(1, inside);
    // Repeated calls with the same size must stop here, because going on would empty the chart's
    // store.
    if (effective == m_scaledHeight && across == m_chartWidth) return;
    // The chart's columns change with the scale: the store starts again, never mid-run.
    if (m_engine.Running() || m_replay.Active()) return;
    // Stored only after the check for a running recording or replay. A size refused there is not
    // remembered, so a later call with it still takes effect.
    m_chartWidth = across;
    // The chart runs across the window whatever its shape; the texts keep the 4:3 scale.
    if (effective == m_scaledHeight) {
        m_chart.SetNewest(-1);
        m_recdIme->SetWindowHeight(effective, across);
        return;
    }
    m_scaledHeight = effective;
    const double k = static_cast<double>(effective) / kDesignHeight;
    // Every control by itself (a style sheet of its own, or its panel's, stops the window's
    // font from reaching it), the inner ones before their panels, so that each keeps the design
    // size it had before its panel's font changed.
    const QList<QWidget*> controls = findChildren<QWidget*>();
    // findChildren() lists a parent before its descendants, so walking the list backwards reaches
    // the inner controls first.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) platform::ScaleFont(**it, k);
    platform::ScaleFont(*this, k);
    const int icon = platform::Scaled(16, k);
    for (QToolButton* b : findChildren<QToolButton*>()) b->setIconSize(QSize(icon, icon));
    // 80 is the width in the 600-high design; at an effective height of 1080 it becomes 144.
    m_loopCnt->setFixedWidth(effective * 80 / kDesignHeight);
    m_chart.SetNewest(-1);
    m_recdIme->SetWindowHeight(effective, across);
}

void TPRecord::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Running FormShow() again then would reset a session in progress.
    if (event->spontaneous()) return;
    // FormShow: maximised, the sample clock off, every slot shown, scaled to the height.
    // Scaled to the screen first: the chart's fixed size then lets the window fit it.
    if (const QScreen* s = screen()) {
        const QSize room = s->availableGeometry().size();
        ScaleTo(room.height(), room.width());
        platform::OpenOnScreen(*this, room);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    m_engine.FormShow();
    // The window may have got a different size from the one the screen offered. If the size is the
    // same, this call returns early.
    ScaleTo(height(), width());
    Render();
}

void TPRecord::resizeEvent(QResizeEvent* event) {
    // Resizes before the window is visible are ignored, as showEvent() does the first scaling
    // itself.
    QDialog::resizeEvent(event);
    // A window manager may maximise the window after it was shown.
    if (isVisible()) ScaleTo(height(), width());
}

void TPRecord::closeEvent(QCloseEvent* event) {
    // The replay is left before the engine closes down, so FormClose() does not run with a replay
    // still active. ExitBt3 comes this way too, through close().
    if (m_replay.Active()) m_replay.Leave();
    m_engine.FormClose();
    event->accept();
}

// Watches the caption panels, the edit inside the second address box, and LoopCnt. It reacts to
// events without consuming them, so the widgets still handle their clicks and keys as usual.
bool TPRecord::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (watched == m_devicePl[static_cast<std::size_t>(slot)]) DevicePL0Click(slot);
        // The null check matters during construction: LoopCnt gets this filter in
        // BuildCommandRow(), before BuildSlots() has filled m_comAddr.
        if (m_comAddr[1] && watched == m_comAddr[1]->findChild<QLineEdit*>()) DevicePL0Click(1);
    }
    if (watched == m_loopCnt && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The line edit takes a character on key press, so at the release its text already
        // includes the new digit.
        m_replay.LoopCntKeyUp(enter, platform::FromQt(m_loopCnt->text()));
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace korvex::recorder
