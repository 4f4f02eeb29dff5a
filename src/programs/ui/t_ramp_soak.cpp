/*
 * Runs the window in which a station's program set is read, edited, previewed, loaded, saved and
 * written. One set and one view are shared by the transfer and the editor: they change the set,
 * record in the view what the controls should show, and Render then applies the view to the
 * widgets by object name. Input goes the other way, through handlers that ignore signals while
 * Render is at work. The grid and the curve bypass the view and are drawn straight from the set.
 * Build must come first, since everything else looks up the widgets it makes.
 */
#include "programs/ui/t_ramp_soak.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "chart/image_canvas.h"
#include "monitor/monitor_engine.h"
#include "params/parameter_panel.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/placement.h"
#include "platform/widgets/text.h"
#include "programs/preview_painter.h"
#include "programs/program_file.h"
#include "programs/program_preview.h"
#include "programs/program_texts.h"

namespace korvex::programs {

namespace {
// What a bare file name gets.
constexpr std::string_view kFileExtension = "r$s";

QString Q(std::string_view s) { return platform::ToQt(s); }

// The object name is the key by which findChild and the view's renderer reach a widget, so it must
// be the same string as the one used in the view.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// One more than the 1075 pixels FormShow asks for with a KV7, so a screen of exactly 1075 already
// counts as narrow.
constexpr int kNarrowScreen = 1076;
// The grid's cells at the design's text size.
constexpr int kDesignRowHeight = 30;
constexpr int kDesignColumnWidth = 100;

std::vector<std::string> Titles(std::string (*title)(int), int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(title(i));
    return items;
}

// The control of the edit group that edits the rows of a kind.
const char* EditorOf(CellKind kind) {
    switch (kind) {
        case CellKind::LastStep:
            return control::MaxStep;
        case CellKind::SetPoint:
        // Cycle counts share the line edit with the set points; there is no separate control for
        // them.
        case CellKind::Cycles:
            return control::SetPointEdit;
        // The focus goes to the hours; the minutes come next on the same row.
        case CellKind::Time:
            return control::TimeHour;
        case CellKind::Link:
            return control::StepLink;
        case CellKind::Title:
            break;
    }
    // Title rows have no editor, and FocusEditor then leaves the focus alone.
    return nullptr;
}

}  // namespace

TRampSoak::TRampSoak(monitor::MonitorEngine& engine, const link::ProgramState& state,
                     const params::ParameterPanel& panel, platform::MessageSink& messages,
                     platform::FileDialog* open, platform::FileDialog* save, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_engine(engine),
      m_messages(messages),
      m_open(open),
      m_save(save),
      m_transfer(engine, state, m_set, m_view),
      m_editor(m_set, m_view) {
    setObjectName("RampSoak");
    setWindowTitle(Q(text::Caption));
    // The widgets must exist before ShowProgramSet fills the grid below, and before a callback can
    // render into them.
    Build();
    // The panel is held by reference and read when the transfer asks, so it must outlive this
    // window.
    m_transfer.Kv7StartReading = [&panel] {
        return Kv7Start{panel.Image().StartPattern, panel.Image().StartStep};
    };
    // A modal box must not run inside the engine's handler.
    m_transfer.ShowMessage = [this](const ProgramNotice& n) { Queue(n); };
    // However a transfer ends, the curve is redrawn, but the grid is refilled only after a
    // complete upload, as only that replaces the set. Rendering waits for the event loop, because
    // this may be called from inside the engine's handler.
    m_transfer.Ended = [this](ProgramTransferEnd end) {
        if (end == ProgramTransferEnd::UploadDone) ShowProgramSet();
        DrawProgramPreview();
        QTimer::singleShot(0, this, [this] { Render(); });
    };
    // A single edit refreshes only its own cell; the curve depends on the whole set and is redrawn
    // in full.
    m_editor.CellChanged = [this](int row, int column) { RefreshCell(row, column); };
    m_editor.SetChanged = [this] { DrawProgramPreview(); };
    // The progress comes from inside the engine's handlers: shown as it goes.
    m_engineDisplayChanged = m_engine.DisplayChanged;
    // The handler found here is kept and called first, so whoever listened before still gets each
    // change. Rendering is skipped when the view holds nothing new, since the engine also reports
    // changes that are not this window's.
    m_engine.DisplayChanged = [this] {
        if (m_engineDisplayChanged) m_engineDisplayChanged();
        if (m_view.HasChanges()) Render();
    };
    ShowProgramSet();
    Render();
}

TRampSoak::~TRampSoak() {
    // The engine outlives the window: it must not call into it any more.
    m_engine.DisplayChanged = m_engineDisplayChanged;
}

// The notice is copied into the timer's function because the reference may be gone by the time it
// runs. With this window as the context object, Qt drops the call if the window is destroyed
// first.
void TRampSoak::Queue(const ProgramNotice& notice) {
    QTimer::singleShot(
        0, this, [this, notice] { m_messages.ShowWithCaption(this, notice.Text, notice.Caption); });
}

// Creates the widgets and connects them last, so nothing done while filling them reaches a
// handler. Items and values that depend on the family are left to ShowProgramSet.
void TRampSoak::Build() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(Q(text::StartProgram), this));
    auto* start = Named(new QComboBox(this), control::StartProgram);
    top->addWidget(start);
    top->addWidget(Named(new QLabel(Q(text::StartStep), this), "ProgStartStepLb"));
    auto* startStep = Named(new QComboBox(this), control::StartStep);
    // The sixteen step titles are the same for each family and are set once here; the start
    // program's list changes with the family and comes through the view.
    startStep->addItems([] {
        QStringList l;
        for (const std::string& s : Titles(&StepTitle, 16)) l << Q(s);
        return l;
    }());
    top->addWidget(startStep);
    top->addStretch();
    const std::pair<const char*, std::string_view> buttons[] = {
        {control::ReadStation, text::ReadSettings},  {control::WriteStation, text::WriteSettings},
        {control::ReadFile, text::ReadFile},         {control::SaveFile, text::SaveFile},
        {control::StartEditing, text::StartEditing}, {"RetBt", text::Back}};
    for (const auto& [name, caption] : buttons) {
        auto* b = Named(new QPushButton(Q(caption), this), name);
        top->addWidget(b);
    }
    outer->addLayout(top);

    auto* middle = new QHBoxLayout;
    m_table = Named(new QTableWidget(this), "ProgTable");
    // Cells are not edited in place: a click hands the cell to the editor, which changes the set
    // and has RefreshCell write the new text back.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    middle->addWidget(m_table, 1);
    auto* edit = Named(new QGroupBox(Q(text::Edit), this), control::EditGroup);
    auto* e = new QVBoxLayout(edit);
    e->addWidget(Named(new QLabel(edit), control::EditTitle));
    auto* maxStep = Named(new QComboBox(edit), control::MaxStep);
    auto* spEdit = Named(new QLineEdit(edit), control::SetPointEdit);
    auto* hour = Named(new QComboBox(edit), control::TimeHour);
    auto* hourLb = Named(new QLabel(Q(text::Hour), edit), control::TimeHourLabel);
    auto* minute = Named(new QSpinBox(edit), control::TimeMinute);
    minute->setRange(0, 59);
    auto* minuteLb = Named(new QLabel(Q(text::Minute), edit), control::TimeMinuteLabel);
    auto* link = Named(new QComboBox(edit), control::StepLink);
    auto* ok = Named(new QPushButton(Q(text::Enter), edit), "POKBt");
    // Each unit after its own box, on one row: "时" after the hours, "分" after the minutes.
    auto* time = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{hour, hourLb, minute, minuteLb})
        time->addWidget(w);
    e->addWidget(maxStep);
    e->addWidget(spEdit);
    e->addLayout(time);
    for (QWidget* w : std::initializer_list<QWidget*>{link, ok}) e->addWidget(w);
    e->addStretch();
    edit->setVisible(false);
    middle->addWidget(edit);
    outer->addLayout(middle, 1);

    m_curve = Named(new QLabel(this), control::Curve);
    m_curve->setFixedHeight(kPreviewHeight);
    outer->addWidget(m_curve);
    auto* progress = new QHBoxLayout;
    progress->addWidget(Named(new QLabel(this), control::ProgressLabel));
    auto* bar = Named(new QProgressBar(this), control::ProgressBar);
    // The transfer reports its progress in thousandths, so 1000 is complete.
    bar->setRange(0, 1000);
    progress->addWidget(bar, 1);
    outer->addLayout(progress);

    // Looks the buttons up by the names given above; a name that differs would give a null pointer
    // to connect.
    auto button = [this](const char* name) { return findChild<QPushButton*>(name); };
    connect(button(control::ReadStation), &QPushButton::clicked, this, [this] { ReadSBtClick(); });
    connect(button(control::WriteStation), &QPushButton::clicked, this, [this] { WrBtClick(); });
    connect(button(control::ReadFile), &QPushButton::clicked, this, [this] { ReadFBtClick(); });
    connect(button(control::SaveFile), &QPushButton::clicked, this, [this] { SaveFBtClick(); });
    connect(button(control::StartEditing), &QPushButton::clicked, this, [this] { EditPBtClick(); });
    connect(button("RetBt"), &QPushButton::clicked, this, [this] { close(); });
    // Qt gives the row first, while the editor takes the column first. Rendering comes before the
    // focus, because FocusEditor needs the edit group already shown.
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int column) {
        m_editor.ProgTableClick(column, row);
        Render();
        FocusEditor(row, column);
    });
    // Wraps a handler so that signals caused by Render setting a control are dropped; otherwise a
    // value being displayed would be taken for input and written back to the set. Real input runs
    // the handler and then renders, so the controls follow what the editor made of it.
    auto guarded = [this](auto f) {
        return [this, f](auto... args) {
            if (m_rendering) return;
            f(args...);
            Render();
        };
    };
    connect(start, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { ProgStartChange(control::StartProgram, i); }));
    connect(startStep, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { ProgStartChange(control::StartStep, i); }));
    connect(maxStep, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { m_editor.MaxStepChange(i); }));
    connect(link, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { m_editor.StepLinkChange(i); }));
    connect(hour, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { m_editor.TimeHourChange(i); }));
    connect(minute, &QSpinBox::valueChanged, this,
            guarded([this](int m) { m_editor.TimeMinChange(m); }));
    // textEdited comes only from typing, not from setText, so text put in by the program is not
    // taken as an entry.
    connect(spEdit, &QLineEdit::textEdited, this,
            guarded([this](const QString& t) { m_editor.SetSetPointText(t.toStdString()); }));
    connect(spEdit, &QLineEdit::returnPressed, this,
            guarded([this] { m_editor.SPEditKeyPress(); }));
    connect(ok, &QPushButton::clicked, this, guarded([this](bool) { m_editor.POKBtClick(); }));
}

// The selected running station decides; without one the window stays with the family of the set it
// holds. File loads use this too, to say which family they expect.
Family TRampSoak::WindowFamily() const {
    if (const std::optional<Family> f = m_transfer.SelectedFamily()) return *f;
    return m_set.Kind;
}

// The family, contents and size are settled before the base class handles the event, so the window
// does not appear with those of the previous station.
void TRampSoak::showEvent(QShowEvent* event) {
    FormShow();
    QWidget::showEvent(event);
}

void TRampSoak::FormShow() {
    // The window takes the family of the station selected now: the programs of a station of
    // another family are not this one's, whether read or loaded.
    const std::optional<Family> station = m_transfer.SelectedFamily();
    // With no station selected, WindowFamily returns the set's own kind, so the set is kept. With
    // one, a different kind is enough, whether or not the set was read or loaded.
    const bool otherFamily =
        station ? *station != m_set.Kind : !m_transfer.HasSet() && WindowFamily() != m_set.Kind;
    // During a transfer the set stays as it is, since a finished upload writes into it. Otherwise
    // the old set is given up for an empty one of the new family, and the transfer is told first
    // that it no longer has a set to save or write.
    if (otherFamily && !m_transfer.Busy()) {
        if (m_transfer.HasSet()) m_transfer.ForgetSet();
        m_set = ProgramSet::Empty(WindowFamily());
        ShowProgramSet();
    }
    const bool kv7 = m_set.Kind == Family::Kv7;
    const QScreen* display = screen();
    const QRect available = display ? display->availableGeometry() : QRect(0, 0, 1920, 1080);
    // A KV7's sixteen columns take the whole of a screen narrower than the window.
    m_previewWidth = kv7 ? kKv7PreviewWidth : kKvmPreviewWidth;
    // Leaves 40 pixels beside the curve: a screen 1024 wide gives 984, but never less than the KVM
    // width.
    if (kv7 && available.width() < kNarrowScreen)
        m_previewWidth = std::max(kKvmPreviewWidth, available.width() - 40);
    // The controls and the preview of the family shown before must not hold the window at
    // their width: they take this family's first.
    DrawProgramPreview();
    Render();
    // Recomputes the layout at once; otherwise the old minimum width would still apply when the
    // window is sized in the next step.
    if (layout()) layout()->activate();
    platform::OpenOnScreen(*this, kv7 ? QSize(1075, 900) : QSize(625, 545));
}

// Brings the grid, the start boxes and the curve into line with the set. The boxes change only in
// the view here, so a Render must follow.
void TRampSoak::ShowProgramSet() {
    const Family f = m_set.Kind;
    // The grid is rebuilt only when the family changes, which keeps the current cell after an
    // upload of the same kind. The row count test covers the first call, when the table is still
    // empty. The editor is told before the table changes shape, so it does not hold a cell of the
    // old grid.
    if (f != m_shownFamily || m_table->rowCount() == 0) {
        m_shownFamily = f;
        m_editor.FamilyChanged();
        m_table->clearSelection();
        m_table->setCurrentCell(-1, -1);
        m_table->setRowCount(GridRows(f));
        m_table->setColumnCount(GridColumns(f));
    }
    for (int row = 0; row < GridRows(f); ++row)
        for (int column = 0; column < GridColumns(f); ++column) RefreshCell(row, column);
    FitGrid();
    m_view.SetItems(control::StartProgram, Titles(&ProgramTitle, m_set.Programs()));
    // A number outside the list gives -1, no item. For example, a start step of 20 leaves the box
    // blank while the set still holds 20, because ProgStartChange ignores negative indexes.
    m_view.SetValue(control::StartProgram,
                    m_set.StartProgram < m_set.Programs() ? m_set.StartProgram : -1);
    m_view.SetValue(control::StartStep, m_set.StartStep < 16 ? m_set.StartStep : -1);
    m_view.SetVisible(control::StartStep, f == Family::Kv7);
    m_view.SetVisible("ProgStartStepLb", f == Family::Kv7);
    DrawProgramPreview();
}

// Makes the item on first use, as a new table has none, and takes the text from the set, so the
// set must be changed before this is called. Columns only grow here; FitGrid can narrow them
// again.
void TRampSoak::RefreshCell(int row, int column) {
    QTableWidgetItem* item = m_table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        m_table->setItem(row, column, item);
    }
    item->setText(Q(CellText(m_set, row, column)));
    // An edited value wider than its column widens it.
    if (m_table->columnWidth(column) < ColumnRoom(item->text()))
        m_table->setColumnWidth(column, ColumnRoom(item->text()));
}

// The font's height is added as a margin, so the room beside the text grows with the font.
int TRampSoak::ColumnRoom(const QString& text) const {
    const QFontMetrics metrics(m_table->font());
    return metrics.horizontalAdvance(text) + metrics.height();
}

// Sizes rows and columns for the current font, never below the design's size. A font 20 high gives
// rows of 20 + 10 + 4 = 34, while one 16 high would need 28 and gets 30. A column is as wide as
// its widest cell needs, at least 100.
void TRampSoak::FitGrid() {
    const QFontMetrics metrics(m_table->font());
    m_table->verticalHeader()->setDefaultSectionSize(
        std::max(kDesignRowHeight, metrics.height() + metrics.height() / 2 + 4));
    for (int column = 0; column < m_table->columnCount(); ++column) {
        int room = kDesignColumnWidth;
        for (int row = 0; row < m_table->rowCount(); ++row)
            if (const QTableWidgetItem* item = m_table->item(row, column))
                room = std::max(room, ColumnRoom(item->text()));
        m_table->setColumnWidth(column, room);
    }
}

void TRampSoak::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A font change can arrive before Build has made the table, hence the check.
    if (event->type() == QEvent::FontChange && m_table) FitGrid();
}

void TRampSoak::DrawProgramPreview() {
    // Only the KV7 width varies with the screen; FormShow works it out, so it must be set before
    // the curve is drawn for that window size.
    const int width = m_set.Kind == Family::Kv7 ? m_previewWidth : kKvmPreviewWidth;
    const programs::Preview preview = programs::DrawProgramPreview(m_set, width);
    m_curve->setPixmap(QPixmap::fromImage(chart::PaintImage(
        preview.Width, preview.Height,
        [&](chart::Canvas& canvas) { programs::PaintProgramPreview(preview, canvas); })));
}

void TRampSoak::Render() {
    // Makes the guarded handlers ignore the signals that the changes below cause. It must be
    // cleared on the way out, or the controls would stop responding.
    m_rendering = true;
    const std::vector<std::string> names = m_view.TakeChanges();
    // Names the renderer reports back are collected once each, however often they recur.
    for (const std::string& n : m_renderer.Apply(m_view, names))
        if (std::find(m_missing.begin(), m_missing.end(), n) == m_missing.end())
            m_missing.push_back(n);
    // Hours and minutes are set on each render, not only when the view lists them as changed, so a
    // box goes back to the view's value if the editor did not take the input. Without a value they
    // show 0 minutes and no hour.
    if (auto* minute = findChild<QSpinBox*>(control::TimeMinute))
        minute->setValue(m_view.At(control::TimeMinute).Value.value_or(0));
    if (auto* hour = findChild<QComboBox*>(control::TimeHour))
        hour->setCurrentIndex(m_view.At(control::TimeHour).Value.value_or(-1));
    KeepEditorWidth();
    m_rendering = false;
}

void TRampSoak::KeepEditorWidth() {
    // The edit group keeps one width whichever kind of cell is edited, so the grid beside it
    // does not move: its title, always shown, is as wide as the widest editor or title.
    auto* title = findChild<QLabel*>(control::EditTitle);
    if (!title) return;
    const QFontMetrics metrics = title->fontMetrics();
    int widest = 0;
    for (const std::string_view t :
         {text::StepCount, text::TargetSetting, text::Hour, text::Cycles, text::LinkProgram})
        widest = std::max(widest, metrics.horizontalAdvance(Q(t)));
    for (const char* name : {control::MaxStep, control::SetPointEdit, control::StepLink, "POKBt"})
        if (auto* w = findChild<QWidget*>(name)) widest = std::max(widest, w->sizeHint().width());
    int time = 0;
    for (const char* name :
         {control::TimeHour, control::TimeHourLabel, control::TimeMinute, control::TimeMinuteLabel})
        if (auto* w = findChild<QWidget*>(name)) time += w->sizeHint().width();
    // The four time widgets stand on one row with three gaps between them: widths of 60, 20, 50
    // and 20 with a spacing of 6 need 150 + 18 = 168.
    if (const QLayout* group = title->parentWidget()->layout()) time += 3 * group->spacing();
    title->setMinimumWidth(std::max(widest, time));
}

void TRampSoak::ProgStartChange(const char* box, int index) {
    // A held number the list does not have shows no item; it stays until one is chosen.
    if (index < 0) return;
    // The string_view compares the characters; comparing the two pointers would not be reliable.
    const bool step = std::string_view(box) == control::StartStep;
    (step ? m_set.StartStep : m_set.StartProgram) = index;
    m_view.SetValue(box, index);
    DrawProgramPreview();
}

void TRampSoak::EditPBtClick() {
    // With no current cell Qt gives -1, and row 0 or column 0 is moved on as well, so editing
    // starts at cell 1, 1 at the earliest.
    const int row = std::max(1, m_table->currentRow());
    const int column = std::max(1, m_table->currentColumn());
    m_editor.EditPBtClick(column, row);
    Render();
    FocusEditor(row, column);
}

void TRampSoak::FocusEditor(int row, int column) {
    // A title cell selects nothing: the focus stays where the click put it.
    if (m_editor.Row() != row || m_editor.Column() != column) return;
    auto* group = findChild<QWidget*>(control::EditGroup);
    const char* name = EditorOf(RowKind(m_set.Kind, row));
    // isHidden asks whether the group itself was hidden; isVisible would also be false while the
    // window is not yet on the screen.
    if (!group || group->isHidden() || !name) return;
    auto* editor = group->findChild<QWidget*>(name);
    if (!editor) return;
    editor->setFocus(Qt::OtherFocusReason);
    // What is typed replaces the value shown rather than running on after it.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
}

void TRampSoak::ReadFBtClick() {
    // The dialogs may be null, and then the button does nothing. A load during a transfer is
    // refused because both would replace the set.
    if (!m_open || m_transfer.Busy()) return;
    const std::string path = m_open->Execute(this, text::FileFilter, kFileExtension);
    if (!path.empty()) LoadProgramFile(path);
}

void TRampSoak::LoadProgramFile(const std::string& path) {
    // Reads into a set of its own, so a file that fails leaves the window's set as it was.
    ProgramSet read;
    switch (ReadProgramFile(path, WindowFamily(), read)) {
        case ProgramFileResult::Good:
            break;
        case ProgramFileResult::BadContent:
            m_messages.ShowOkCancel(this, text::BadContent, text::DataErrorCaption);
            return;
        case ProgramFileResult::CannotOpen:
            m_messages.ShowWithCaption(this, text::CannotOpen, text::FileErrorCaption);
            return;
    }
    m_set = read;
    // The transfer must know of the set before FormShow runs, which asks it whether one is held.
    // FormShow then redraws and sizes the window for the family loaded.
    m_transfer.SetLoaded();
    ShowProgramSet();
    FormShow();
}

void TRampSoak::SaveFBtClick() {
    if (!m_save || m_transfer.Busy() || !m_transfer.HasSet()) return;
    const std::string path = m_save->Execute(this, text::FileFilter, kFileExtension);
    if (path.empty()) return;
    std::error_code ec;
    // The error_code form does not throw; if the check itself fails, the file counts as absent and
    // the write reports any trouble.
    if (std::filesystem::exists(path, ec)) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (!m_messages.Confirm(this, korvex::text::TrArg(text::OverwriteFile, {name}))) return;
    }
    SaveProgramFile(path);
}

// Writes without asking; the question about overwriting belongs to SaveFBtClick. On failure the
// reason from the writer is put into the message.
void TRampSoak::SaveProgramFile(const std::string& path) {
    std::string error;
    if (!WriteProgramFile(path, m_set, &error))
        m_messages.ShowWithCaption(this, korvex::text::TrArg(text::SaveFailedBecause, {error}), "");
}

}  // namespace korvex::programs
