/*
 * Shows a search for controllers and passes the operator's actions to the Discovery engine, which
 * holds the filters, hits and texts. Every change comes back through Changed to Render, which
 * redraws the whole panel from the engine. Filters go both ways: ReadFilters copies the lists into
 * the engine, Render copies the engine's values back. The panel starts hidden; AutoDetectBtClick
 * must open it, because that is where the router's replies are directed to this engine.
 */
#include "setup/ui/detect_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "link/catalogue.h"
#include "platform/widgets/text.h"
#include "setup/discovery_export.h"
#include "setup/discovery_texts.h"

namespace korvex::setup {

using platform::ToQt;

namespace {
constexpr std::string_view kExportCaption = KX_TR("导出CSV");
constexpr std::string_view kCsvFilter = KX_TR("CSV 档案 (*.csv)|*.csv");
constexpr std::string_view kCloseCaption = KX_TR("关闭");
constexpr std::string_view kSetCaption = KX_TR("设定");
// %1 takes the refused settings, joined with "; " in Render.
constexpr std::string_view kRefusedText = KX_TR("通讯埠无法设定, 未搜寻: %1");
}  // namespace

// Builds the widgets from top to bottom and ends hidden. Nothing is searched and the router is
// left alone until AutoDetectBtClick.
DetectPanel::DetectPanel(link::ProgramState& state, link::MainPortRouter& router,
                         platform::MessageSink& messages, QWidget* parent)
    : QWidget(parent),
      m_router(router),
      m_messages(messages),
      m_engine(state, router, m_scheduler) {
    setObjectName("DetectPL");
    auto* outer = new QVBoxLayout(this);

    auto* lists = new QGridLayout;
    const std::array<const char*, 6> titles = {KX_TR("通讯地址"), KX_TR("传输速度"),
                                               KX_TR("同位位"),   KX_TR("位长度"),
                                               KX_TR("停止位"),   KX_TR("通讯格式")};
    // The order is address, baud, parity, length, stop, protocol, with parity before length. The
    // titles above, ReadFilters and the array in Render depend on it, as they go by index.
    m_filters = {FilterList("AddrPreSet", kAddrPreSetItems),
                 FilterList("BaudPreSet", kBaudPreSetItems),
                 FilterList("ParityPreSet", kParityPreSetItems),
                 FilterList("LengthPreSet", kLengthPreSetItems),
                 FilterList("StopPreSet", kStopPreSetItems),
                 FilterList("ProtocolPreSet", kProtocolPreSetItems)};
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        lists->addWidget(new QLabel(ToQt(titles[i]), this), 0, static_cast<int>(i));
        lists->addWidget(m_filters[i], 1, static_cast<int>(i));
    }
    outer->addLayout(lists);

    m_table = new QTableWidget(kResultRows, kResultColumns, this);
    m_table->setObjectName("ResultTable");
    // The titles of the grid's first row stand in its header, which stays while the rows
    // scroll; the row itself is hidden.
    m_table->setRowHidden(0, true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // A first fit, before the titles are known; Render fits again once it has written them.
    FitGrid();
    m_table->setMinimumSize(340, 260);
    connect(m_table, &QTableWidget::cellClicked, this,
            [this](int row, int) { ResultTableSelectCell(row); });
    outer->addWidget(m_table);

    m_status = new QLabel(this);
    m_status->setObjectName("AutoDetectLb");
    outer->addWidget(m_status);
    m_refused = new QLabel(this);
    m_refused->setObjectName("RefusedLb");
    m_refused->setWordWrap(true);
    m_refused->setStyleSheet("color: #a00000");
    m_refused->hide();
    outer->addWidget(m_refused);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("DetectBar");
    m_bar->setTextVisible(false);
    // The bar's room is kept while it is hidden: a search that starts does not grow the
    // window and move its buttons away from the pointer.
    QSizePolicy keep = m_bar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_bar->setSizePolicy(keep);
    outer->addWidget(m_bar);
    m_timeStamp = new QLabel(this);
    m_timeStamp->setObjectName("TimeStamp");
    outer->addWidget(m_timeStamp);
    // A line of Chinese stands taller than one of digits or none: both lines keep the taller
    // height, whatever the search writes in them.
    for (QLabel* line : {m_status, m_timeStamp}) {
        QLabel probe(ToQt(KX_NOTR("侦测 09")));
        // The probe has no parent to inherit from, so it is given the line's own font; otherwise
        // it would measure the wrong height.
        probe.setFont(line->font());
        line->setMinimumHeight(probe.sizeHint().height());
    }

    auto* buttons = new QHBoxLayout;
    // The fast search is the operator's choice for each search; the full window is the default.
    m_fastCheck = new QCheckBox(ToQt(text::FastSearch), this);
    m_fastCheck->setObjectName("FastSearchCheck");
    buttons->addWidget(m_fastCheck);
    m_startBt = new QPushButton(ToQt(link::msg::CaptionStart), this);
    m_startBt->setObjectName("SetStartBt");
    m_setBt = new QPushButton(ToQt(kSetCaption), this);
    m_setBt->setObjectName("SETBt");
    m_exportBt = new QPushButton(ToQt(kExportCaption), this);
    m_exportBt->setObjectName("ExportBt");
    m_closeBt = new QPushButton(ToQt(kCloseCaption), this);
    m_closeBt->setObjectName("SetCloseBt");
    for (QPushButton* b : {m_startBt, m_setBt, m_exportBt, m_closeBt}) {
        // Keeps Enter in a dialog from pressing one of these buttons, for example starting a
        // search by accident.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(m_startBt, &QPushButton::clicked, this, [this] { SetStartBtClick(); });
    connect(m_setBt, &QPushButton::clicked, this, [this] { SETBtClick(); });
    connect(m_exportBt, &QPushButton::clicked, this, [this] { ExportBtClick(); });
    connect(m_closeBt, &QPushButton::clicked, this, [this] { SetCloseBtClick(); });

    // Connected last, because Render uses nearly every widget made above.
    m_engine.Changed = [this] { Render(); };
    m_engine.PortMessage = [this](const std::string& m) { m_messages.Show(window(), m); };
    hide();
}

// Changed is cleared first, so that stopping the search does not redraw a panel that is going
// away. The search is stopped while the router still points here, then the handlers go back.
// Without m_routed nothing was saved, and restoring would put empty handlers over the owner's.
DetectPanel::~DetectPanel() {
    m_engine.Changed = nullptr;
    if (m_engine.Searching()) m_engine.SetCloseBtClick();
    if (m_routed) {
        m_router.HandleLinkSetupReply = std::move(m_previousReply);
        m_router.PortLost = std::move(m_previousPortLost);
    }
}

// `activated` fires for the operator's choice only, so Render can call setCurrentIndex without
// coming back to AddrPreSetCloseUp.
QComboBox* DetectPanel::FilterList(const char* name, auto items) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    for (std::string_view item : items) box->addItem(ToQt(item));
    connect(box, &QComboBox::activated, this, [this](int) { AddrPreSetCloseUp(); });
    return box;
}

// Takes over the raw item numbers.
void DetectPanel::ReadFilters() {
    DetectFilters& f = m_engine.Filters;
    f.AddrPreSet = m_filters[0]->currentIndex();
    f.BaudPreSet = m_filters[1]->currentIndex();
    f.ParityPreSet = m_filters[2]->currentIndex();
    f.LengthPreSet = m_filters[3]->currentIndex();
    f.StopPreSet = m_filters[4]->currentIndex();
    f.ProtocolPreSet = m_filters[5]->currentIndex();
}

// Can be called again after the panel was closed; the handlers are set on each opening, in case
// others were installed in between.
void DetectPanel::AutoDetectBtClick() {
    // Replies of this panel's probes come to its engine.
    if (!m_routed) {
        // Saved on the first opening only. A second save would store this panel's own handlers as
        // the previous ones, and the destructor would leave the router calling a destroyed panel.
        m_routed = true;
        m_previousReply = std::move(m_router.HandleLinkSetupReply);
        m_previousPortLost = std::move(m_router.PortLost);
    }
    m_router.HandleLinkSetupReply = [this] { m_engine.HandleLinkSetupReply(); };
    m_router.PortLost = [this](const link::PortError& e) { m_engine.PortLost(e); };
    m_engine.AutoDetectBtClick();
    show();
}

// One button serves before and during a search. While a search runs, the filters and Fast are left
// as they are and only the click is passed on.
void DetectPanel::SetStartBtClick() {
    if (!m_engine.Searching()) {
        ReadFilters();
        m_engine.Fast = m_fastCheck->isChecked();
    }
    m_engine.SetStartBtClick();
}

// Hides the panel but keeps the router's handlers, which only the destructor gives back. The
// engine is told first, before Closed lets the owner act.
void DetectPanel::SetCloseBtClick() {
    m_engine.SetCloseBtClick();
    hide();
    if (Closed) Closed();
}

// The button is already disabled when SetEnabled is false; the test here covers direct calls. What
// is handed over are the engine's filters, converted to the positions of the PC's lists.
void DetectPanel::SETBtClick() {
    if (!m_engine.SetEnabled) return;
    if (CopyToDialog) CopyToDialog(PcPositionsOf(m_engine.Filters));
}

QFont DetectPanel::SettingsFont() const {
    // The settings text keeps each field at its character position (a four-digit baud is
    // padded to five): in letters of one width, at the grid's text size, they stand in columns.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A font set in points has a pixelSize() of -1; QFontInfo gives the size actually used,
    // whichever way the font was set.
    font.setPixelSize(QFontInfo(m_table->font()).pixelSize());
    return font;
}

// Sizes rows and columns from the grid's font, with fixed lower limits for small fonts. A text
// height of 16 gives a padding of 16 / 2 + 4 = 12 and rows of 22; a height of 30 gives 19 and 36.
// It must run again whenever the font or a title changes.
void DetectPanel::FitGrid() {
    // A desktop theme's own header font would stay small beside scaled rows.
    const QFont font = m_table->font();
    m_table->horizontalHeader()->setFont(font);
    const QFontMetrics text(font);
    const int padding = text.height() / 2 + 4;
    m_table->verticalHeader()->setDefaultSectionSize(std::max(22, text.height() + 6));
    // Room for three digits.
    m_table->setColumnWidth(0, std::max(40, text.horizontalAdvance("888") + padding));
    const QString title = m_table->model()->headerData(1, Qt::Horizontal).toString();
    m_table->setColumnWidth(1, std::max(90, text.horizontalAdvance(title) + padding));
    // Measured in SettingsFont, not in the grid's font, because Render draws the settings texts in
    // it and fixed-width letters take a different width.
    m_table->setColumnWidth(
        2, std::max(190,
                    QFontMetrics(SettingsFont()).horizontalAdvance("19200,8,N,2,ASCII") + padding));
}

// A font change can arrive while the constructor is still running. m_closeBt is the last widget
// made, so once it is set the table and everything Render uses exist. Render follows FitGrid to
// give the settings cells their new font.
void DetectPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange || !m_closeBt) return;
    FitGrid();
    Render();
}

// Clicks are ignored while Render rewrites the cells. The row goes to the engine unshifted: row 0
// is the hidden title row, so the first visible row is 1.
void DetectPanel::ResultTableSelectCell(int row) {
    if (m_rendering) return;
    m_engine.ResultTableSelectCell(row);
}

// The engine works on its Filters, so they are brought up to date before it is told of the change.
void DetectPanel::AddrPreSetCloseUp() {
    ReadFilters();
    m_engine.AddrPreSetCloseUp();
}

// Repeats the condition under which Render enables the button. An empty path from the dialog ends
// the export with nothing written; a failed save shows the error text it returned.
void DetectPanel::ExportBtClick() {
    if (m_engine.Hits().empty() || m_engine.Searching()) return;
    const std::string path = m_saveDialog->Execute(window(), kCsvFilter, "csv");
    if (path.empty()) return;
    std::string error;
    if (!SaveHitsCsv(path, m_engine.Hits(), &error)) m_messages.Show(window(), error);
}

// Runs at every change the engine reports, so cells are created once and afterwards written only
// where font or text differs. m_rendering is set throughout to hold back ResultTableSelectCell.
void DetectPanel::Render() {
    m_rendering = true;
    const Discovery& e = m_engine;
    const DetectFilters& f = e.Filters;
    const std::array<int, 6> items = {f.AddrPreSet,   f.BaudPreSet, f.ParityPreSet,
                                      f.LengthPreSet, f.StopPreSet, f.ProtocolPreSet};
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        m_filters[i]->setCurrentIndex(items[i]);
        // The filters are locked during a search, so the lists keep showing what is being
        // searched.
        m_filters[i]->setEnabled(!e.Searching());
    }
    const QFont settingsFont = SettingsFont();
    bool titled = false;
    for (int row = 0; row < kResultRows; ++row)
        for (int column = 0; column < kResultColumns; ++column) {
            const QString text = ToQt(e.Cell(row, column));
            QTableWidgetItem* item = m_table->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(row, column, item);
            }
            if (column == kResultColumns - 1 && item->font() != settingsFont)
                item->setFont(settingsFont);
            if (item->text() != text) item->setText(text);
            // Row 0 of the engine's cells holds the titles and is copied into the header, because
            // the row itself is hidden. `titled` postpones the fit until all titles are written.
            if (row == 0 && m_table->model()->headerData(column, Qt::Horizontal) != text) {
                m_table->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
                titled = true;
            }
        }
    // A title written now may want more room than the column had.
    if (titled) FitGrid();
    m_fastCheck->setEnabled(!e.Searching());
    m_startBt->setText(ToQt(e.StartCaption));
    m_setBt->setEnabled(e.SetEnabled);
    m_exportBt->setEnabled(!e.Searching() && !e.Hits().empty());
    m_status->setText(ToQt(e.StatusLine));
    m_bar->setVisible(e.ProgressVisible);
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1.
    m_bar->setRange(0, std::max(1, e.ProgressMax));
    // QProgressBar ignores a value outside its range, which would leave the old position standing;
    // position 12 of 10 is therefore shown as 10.
    m_bar->setValue(std::min(e.ProgressPosition, std::max(1, e.ProgressMax)));
    m_timeStamp->setText(ToQt(e.RemainingLine));
    // What the port would not take was not searched: a controller set so cannot be in the grid.
    std::string refused;
    // The combinations are described with station 0, since a refusal concerns the port's settings
    // and not an address. Two refused ones read "first; second", and with none the label stays
    // hidden.
    for (int c : e.RefusedCombinations())
        refused += (refused.empty() ? "" : "; ") + DescriptionColumn(SettingsDescription(0, c));
    m_refused->setVisible(!refused.empty());
    if (!refused.empty())
        m_refused->setText(QString::fromStdString(korvex::text::TrArg(kRefusedText, {refused})));
    m_rendering = false;
}

}  // namespace korvex::setup
