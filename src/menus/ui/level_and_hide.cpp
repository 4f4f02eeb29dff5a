#include "menus/ui/level_and_hide.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "menus/menu_texts.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/text.h"

namespace korvex::menus {

namespace {

using platform::ToQt;

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QPushButton* Button(QWidget* parent, const char* name, std::string_view caption) {
    return Named(new QPushButton(ToQt(caption), parent), name);
}

// The checked radio button of a group, 0-based; nullopt when none is.
std::optional<int> CheckedOf(const QWidget& window, const char* group, int count) {
    for (int i = 1; i <= count; ++i) {
        const auto* radio =
            window.findChild<QRadioButton*>(QString::fromUtf8(group) + QString::number(i));
        if (radio && radio->isChecked()) return i - 1;
    }
    return std::nullopt;
}

}  // namespace

TLevelAndHide::TLevelAndHide(monitor::MonitorEngine& engine, platform::MessageSink* messages,
                             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_transfer(engine),
      m_messages(messages),
      m_ownOpen(std::make_unique<platform::QtFileDialog>(platform::QtFileDialog::Kind::Open)),
      m_ownSave(std::make_unique<platform::QtFileDialog>(platform::QtFileDialog::Kind::Save)),
      m_openDialog(m_ownOpen.get()),
      m_saveDialog(m_ownSave.get()) {
    setObjectName(names::Window);
    setWindowTitle(ToQt(text::Caption));
    Build();
    m_transfer.DisplayChanged = [this] { Render(); };
    m_transfer.CellsChanged = [this] { RenderCells(); };
    // The transfer's messages often come from within a reply of the engine, which must not
    // wait for a box: they are shown once the event at hand is done. A refused file is
    // answered with OK or Cancel, the other messages with OK.
    m_transfer.ShowMessage = [this](const MenuNotice& notice) {
        QMetaObject::invokeMethod(
            this,
            [this, notice] {
                if (!m_messages) return;
                if (notice.Caption == text::DataErrorCaption ||
                    notice.Caption == text::FileErrorCaption)
                    m_messages->ShowOkCancel(this, notice.Text, notice.Caption);
                else
                    m_messages->ShowWithCaption(this, notice.Text, notice.Caption);
            },
            Qt::QueuedConnection);
    };
    RenderCells();
    Render();
}

TLevelAndHide::~TLevelAndHide() {
    m_transfer.DisplayChanged = nullptr;
    m_transfer.CellsChanged = nullptr;
    m_transfer.ShowMessage = nullptr;
}

void TLevelAndHide::SetFileDialogs(platform::FileDialog* open, platform::FileDialog* save) {
    m_openDialog = open;
    m_saveDialog = save;
}

void TLevelAndHide::Build() {
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);

    auto* single = Named(new QGroupBox(ToQt(text::SingleGroup), this), "SingleMenuBox");
    auto* singleGrid = new QGridLayout(single);
    singleGrid->addWidget(new QLabel(ToQt(text::MenuNumberLabel), single), 0, 0, 1, 2);
    singleGrid->addWidget(new QLabel(ToQt(text::Prefix), single), 1, 0);
    m_menuNumber = Named(new QLineEdit(single), names::MenuNumber);
    m_menuNumber->setMaxLength(8);
    singleGrid->addWidget(m_menuNumber, 1, 1);
    auto* readOne = Button(single, names::LoadMenuInfoBtn, text::Read);
    singleGrid->addWidget(readOne, 1, 2);
    singleGrid->addWidget(new QLabel(ToQt(text::LevelLabel), single), 2, 0, 1, 2);
    auto* levelBox = Named(new QComboBox(single), names::MenuLevelBox);
    singleGrid->addWidget(levelBox, 3, 0, 1, 3);
    singleGrid->addWidget(new QLabel(ToQt(text::HideLabel), single), 4, 0, 1, 2);
    auto* hideBox = Named(new QComboBox(single), names::MenuHideBox);
    singleGrid->addWidget(hideBox, 5, 0, 1, 3);
    left->addWidget(single);

    auto* all = Named(new QGroupBox(ToQt(text::AllGroup), this), "AllMenuBox");
    auto* allGrid = new QGridLayout(all);
    auto* readAll = Button(all, names::LoadAllMenuInfoBtn, text::ReadAll);
    auto* readFile = Button(all, names::MReadFBtn, text::ReadFile);
    auto* saveFile = Button(all, names::MSaveFBtn, text::SaveAs);
    auto* writeAll = Button(all, names::UploadAllMenuBtn, text::WriteAll);
    auto* back = Button(all, names::RetBtn, text::Return);
    // Two columns: the window fits a screen of 600 pixels' height.
    allGrid->addWidget(readAll, 0, 0);
    allGrid->addWidget(writeAll, 0, 1);
    allGrid->addWidget(readFile, 1, 0);
    allGrid->addWidget(saveFile, 1, 1);
    allGrid->addWidget(back, 2, 0, 1, 2);
    left->addWidget(all);

    auto* edit = Named(new QGroupBox(ToQt(text::EditGroup), this), names::MenuEditBox);
    auto* editColumn = new QVBoxLayout(edit);
    auto* levels = Named(new QGroupBox(edit), names::LevelChooseBtn);
    levels->setFlat(true);
    m_levelGrid = new QGridLayout(levels);
    for (int i = 0; i < kLevelCount; ++i) {
        const std::string name = std::string(names::LevelChooseBtn) + std::to_string(i + 1);
        auto* radio = new QRadioButton(ToQt(LevelChoiceText(i)), levels);
        radio->setObjectName(QString::fromStdString(name));
        m_levelChoices.push_back(radio);
    }
    PlaceLevelChoices(kLevelCount);
    editColumn->addWidget(levels);
    auto* hides = Named(new QGroupBox(edit), names::HideChooseBtn);
    hides->setFlat(true);
    auto* hideColumn = new QHBoxLayout(hides);
    for (int i = 0; i < kHideCount; ++i) {
        const std::string name = std::string(names::HideChooseBtn) + std::to_string(i + 1);
        auto* radio = new QRadioButton(ToQt(HideChoiceText(i)), hides);
        radio->setObjectName(QString::fromStdString(name));
        hideColumn->addWidget(radio);
    }
    editColumn->addWidget(hides);
    auto* enter = Button(edit, names::MEditOKBtn, text::Enter);
    editColumn->addWidget(enter);
    left->addWidget(edit);

    auto* barLabel = Named(new QLabel(this), names::MenuBarLabel);
    barLabel->setAutoFillBackground(true);
    barLabel->setAlignment(Qt::AlignCenter);
    left->addWidget(barLabel);
    auto* bar = Named(new QProgressBar(this), names::MenuBar);
    bar->setRange(0, 100);
    left->addWidget(bar);
    left->addStretch(1);

    m_table = Named(new QTableWidget(kTableRows, kTableColumns, this), names::MenuTable);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    for (int row = 0; row < kTableRows; ++row)
        for (int column = 0; column < kTableColumns; ++column)
            m_table->setItem(row, column, new QTableWidgetItem);
    outer->addWidget(m_table, 1);

    connect(m_menuNumber, &QLineEdit::textChanged, this, [this] { MenuNumberChange(); });
    connect(readOne, &QPushButton::clicked, this, [this] { LoadMenuInfoBtnClick(); });
    // Only the operator's pick: a list set from a reply raises nothing.
    connect(levelBox, &QComboBox::activated, this, [this](int i) { MenuLevelBoxChange(i); });
    connect(hideBox, &QComboBox::activated, this, [this](int i) { MenuHideBoxChange(i); });
    connect(readAll, &QPushButton::clicked, this, [this] { LoadAllMenuInfoBtnClick(); });
    connect(readFile, &QPushButton::clicked, this, [this] { MReadFBtnClick(); });
    connect(saveFile, &QPushButton::clicked, this, [this] { MSaveFBtnClick(); });
    connect(writeAll, &QPushButton::clicked, this, [this] { UploadAllMenuBtnClick(); });
    connect(back, &QPushButton::clicked, this, [this] { RetBtnClick(); });
    connect(enter, &QPushButton::clicked, this, [this] { MEditOKBtnClick(); });
    connect(m_table, &QTableWidget::cellClicked, this,
            [this](int row, int column) { MenuTableClick(column, row); });
    FormShow();
}

// The monitor's scaled text reaches the window as it opens: the rows and columns follow it.
void TLevelAndHide::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange || !m_table) return;
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    if (m_fitted) FitToScreen();
}

void TLevelAndHide::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_fitted) {
        m_fitted = true;
        FitToScreen();
    }
}

// The table as wide as its columns and as tall as the screen lets it be; what does not fit
// scrolls.
void TLevelAndHide::FitToScreen() {
    m_table->resizeColumnsToContents();
    // The cells are read after the window is shown: a level or hide column is as wide as the
    // widest text it can show.
    const QFontMetrics metrics = m_table->fontMetrics();
    // The item's text margins as the style draws them, and the grid line.
    const int padding = 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 1;
    auto widest = [&](std::optional<std::string_view> (*text)(int), int count) {
        int w = 0;
        for (int i = 0; i < count; ++i)
            if (const auto t = text(i)) w = std::max(w, metrics.horizontalAdvance(ToQt(*t)));
        return w + padding;
    };
    const int levelWidth = widest(LevelCellText, kLevelCount);
    const int hideWidth = widest(HideCellText, kHideCount);
    for (int index = 0; index < kMenuItemCount; ++index) {
        const int column = LevelCellOf(index).Column;
        m_table->setColumnWidth(column, std::max(m_table->columnWidth(column), levelWidth));
        m_table->setColumnWidth(column + 1, std::max(m_table->columnWidth(column + 1), hideWidth));
    }
    const int frame = 2 * m_table->frameWidth();
    m_table->setMinimumWidth(m_table->horizontalHeader()->length() + frame +
                             m_table->verticalScrollBar()->sizeHint().width());
    // The three levels side by side, unless that makes the window wider than the screen (the
    // levels' names are long in some languages): then fewer a row. The edit box counts while
    // it is still hidden: it shows once a table is read.
    if (const QScreen* s = screen()) {
        const int room = s->availableGeometry().width() - 16;
        const QMargins m = layout()->contentsMargins();
        const int tableSide = m_table->minimumWidth() + m.left() + m.right() + layout()->spacing();
        const QWidget* edit = findChild<QWidget*>(names::MenuEditBox);
        for (int columns = kLevelCount; columns >= 1; --columns) {
            PlaceLevelChoices(columns);
            layout()->activate();
            const int needed = std::max(layout()->sizeHint().width(),
                                        tableSide + (edit ? edit->sizeHint().width() : 0));
            if (columns == 1 || needed <= room) break;
        }
    }
    adjustSize();
    const QMargins margins = layout()->contentsMargins();
    int height = m_table->verticalHeader()->length() + frame + margins.top() + margins.bottom();
    height = std::max(height, layout()->minimumSize().height());
    if (const QScreen* s = screen())
        height = std::min(height, s->availableGeometry().height() - 48);
    resize(width(), height);
}

void TLevelAndHide::PlaceLevelChoices(int columns) {
    for (QWidget* w : m_levelChoices) m_levelGrid->removeWidget(w);
    for (int i = 0; i < static_cast<int>(m_levelChoices.size()); ++i)
        m_levelGrid->addWidget(m_levelChoices[static_cast<std::size_t>(i)], i / columns,
                               i % columns);
    // The boxes around keep their sizes until told.
    for (QWidget* w = m_levelGrid->parentWidget(); w; w = w->parentWidget()) {
        if (w->layout()) w->layout()->invalidate();
        w->updateGeometry();
        if (w == this) break;
    }
}

void TLevelAndHide::FormShow() {
    findChild<QPushButton*>(names::LoadMenuInfoBtn)->setToolTip(ToQt(text::HintReadOne));
    findChild<QPushButton*>(names::LoadAllMenuInfoBtn)->setToolTip(ToQt(text::HintReadAll));
    findChild<QPushButton*>(names::UploadAllMenuBtn)->setToolTip(ToQt(text::HintWriteAll));
}

void TLevelAndHide::Render() {
    const std::vector<std::string> missing =
        m_renderer.Apply(m_transfer.Display(), m_transfer.Display().TakeChanges());
    m_missing.insert(missing.begin(), missing.end());
}

void TLevelAndHide::RenderCells() {
    for (int row = 0; row < kTableRows; ++row)
        for (int column = 0; column < kTableColumns; ++column) {
            QTableWidgetItem* item = m_table->item(row, column);
            const QString text = ToQt(m_transfer.CellText(column, row));
            if (item->text() != text) item->setText(text);
        }
}

void TLevelAndHide::MenuNumberChange() {
    m_transfer.MenuNumberChange(platform::FromQt(m_menuNumber->text()));
}

void TLevelAndHide::LoadMenuInfoBtnClick() { m_transfer.LoadMenuInfoBtnClick(); }
void TLevelAndHide::MenuLevelBoxChange(int index) { m_transfer.MenuLevelBoxChange(index); }
void TLevelAndHide::MenuHideBoxChange(int index) { m_transfer.MenuHideBoxChange(index); }
void TLevelAndHide::LoadAllMenuInfoBtnClick() { m_transfer.LoadAllMenuInfoBtnClick(); }
void TLevelAndHide::UploadAllMenuBtnClick() { m_transfer.UploadAllMenuBtnClick(); }
void TLevelAndHide::MenuTableClick(int column, int row) { m_transfer.MenuTableClick(column, row); }

void TLevelAndHide::MEditOKBtnClick() {
    m_transfer.MEditOKBtnClick(CheckedOf(*this, names::LevelChooseBtn, kLevelCount),
                               CheckedOf(*this, names::HideChooseBtn, kHideCount));
}

void TLevelAndHide::MReadFBtnClick() {
    if (!m_openDialog) return;
    const std::string path = m_openDialog->Execute(this, text::FileFilter, text::DefaultExtension);
    if (!path.empty()) m_transfer.OpenFile(path);
}

void TLevelAndHide::MSaveFBtnClick() {
    if (!m_saveDialog) return;
    const std::string path = m_saveDialog->Execute(this, text::FileFilter, text::DefaultExtension);
    if (path.empty()) return;
    if (QFileInfo::exists(ToQt(path)) &&
        (!m_messages ||
         !m_messages->Confirm(this, korvex::text::TrArg(text::OverwritePattern, {path}))))
        return;
    m_transfer.SaveAs(path);
}

void TLevelAndHide::RetBtnClick() { close(); }

}  // namespace korvex::menus
