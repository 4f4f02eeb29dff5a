/*
 * Shows the exchanges reported by a TrafficTap as rows of a window that can be filtered, paused
 * and saved. A record travels in two steps: Heard queues it in m_pending during the exchange, and
 * the move timer later hands the whole queue to the model, from which the filter picks the rows
 * for the table and for saving. Listener and timer are switched on together when the window is
 * shown and off together when it is hidden. Pausing only stops the second step, so records go on
 * collecting in the queue.
 */
#include "shell/ui/traffic_log.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "link/frame_codec.h"
#include "link/traffic_format.h"
#include "link/whole_file.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/placement.h"
#include "platform/widgets/scaling.h"
#include "platform/widgets/text.h"
#include "shell/ui/traffic_log_model.h"

namespace korvex::shell {

using link::TrafficOutcome;
using platform::ToQt;

namespace {

constexpr const char* kSaveFilter = KX_TR("通讯记录档 (*.txt)|*.TXT");
constexpr const char* kAll = KX_TR("全部");
constexpr int kHighestStation = 247;

// What each column must show whole (besides its header); the widths follow the font. The
// window, function and result columns are as wide as their widest caption in the operator's
// language.
constexpr const char* kColumnSamples[kTrafficColumnCount] = {"0000000",
                                                             "00:00:00.000",
                                                             "",
                                                             "/dev/ttyUSB0 19200-8N1",
                                                             "247",
                                                             "",
                                                             "0x0000",
                                                             "0x0000",
                                                             "0x0000 0x0000 0x0000",
                                                             ":010310010002E9\\r\\n",
                                                             ":01030400FA0000FE\\r\\n",
                                                             "",
                                                             "0000.0"};

// Starts with the fixed sample, which may be empty and then adds no width, and appends the
// captions for the three columns that show them; ScaleTo takes the widest.
QStringList ColumnSamples(int column) {
    QStringList samples{QString::fromUtf8(kColumnSamples[column])};
    switch (static_cast<TrafficColumn>(column)) {
        case TrafficColumn::Source:
            for (int s = 0; s < link::kTrafficSourceCount; ++s)
                samples << ToQt(link::TrafficSourceCaption(static_cast<link::TrafficSource>(s)));
            break;
        case TrafficColumn::Function:
            for (std::uint8_t f : {link::fn::ReadRegisters, link::fn::WriteRegister,
                                   link::fn::WriteRegisters, link::fn::ReadBits, link::fn::WriteBit,
                                   link::fn::ControllerRead, link::fn::ControllerWrite})
                samples << "10 " + ToQt(link::FunctionCaption(f, link::TrafficFraming::Ascii));
            break;
        case TrafficColumn::Result:
            for (int o = 0; o < link::kTrafficOutcomeCount; ++o) {
                link::TrafficRecord r;
                r.Outcome = static_cast<TrafficOutcome>(o);
                r.Ticks = 18;
                // A time-out says what the client made of it.
                if (r.Outcome == TrafficOutcome::TimeOut)
                    r.Detail = link::ExchangeResultText(link::ExchangeResult::TimeOut);
                samples << QString::fromStdString(ResultText(r));
            }
            break;
        default:
            break;
    }
    return samples;
}

QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(ToQt(text), parent); }

}  // namespace

// A limit of 0 is raised to 1, so there is room for at least one record. The tap is not listened
// to yet; showEvent starts that. It must outlive the window, whose destructor may still have a
// listener to remove.
TTrafficLog::TTrafficLog(link::TrafficTap& tap, platform::FileDialog* saveDialog,
                         platform::MessageSink& messages, std::size_t maxRecords)
    : QWidget(nullptr, Qt::Window),
      m_tap(tap),
      m_saveDialog(saveDialog),
      m_messages(messages),
      m_maxRecords(std::max<std::size_t>(1, maxRecords)) {
    setObjectName("TrafficLog");
    setWindowTitle(ToQt(KX_TR("通讯记录")));
    // Left open, it does not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);

    m_stationCb = new QComboBox(this);
    m_stationCb->setObjectName("StationCB");
    // This entry carries no data, and FilterChange reads an invalid QVariant as no filter. Station
    // 0 carries the number 0, which is valid, so it is a filter of its own.
    m_stationCb->addItem(ToQt(kAll));
    for (int s = 0; s <= kHighestStation; ++s) m_stationCb->addItem(QString::number(s), s);
    m_sourceCb = new QComboBox(this);
    m_sourceCb->setObjectName("SourceCB");
    m_sourceCb->addItem(ToQt(kAll));
    for (int s = 0; s < link::kTrafficSourceCount; ++s)
        m_sourceCb->addItem(ToQt(link::TrafficSourceCaption(static_cast<link::TrafficSource>(s))),
                            s);
    m_outcomeCb = new QComboBox(this);
    m_outcomeCb->setObjectName("OutcomeCB");
    // FilterChange tells the first three entries apart by position (0 all, 1 good, 2 not good), so
    // their order is fixed; the ones after them carry their outcome as data.
    m_outcomeCb->addItem(ToQt(kAll));
    m_outcomeCb->addItem(ToQt(KX_TR("正常")));
    m_outcomeCb->addItem(ToQt(KX_TR("异常")));
    // Every other outcome a record can have (an open exchange is never handed out, a good one
    // is "正常" above).
    for (int o = static_cast<int>(TrafficOutcome::Good) + 1; o < link::kTrafficOutcomeCount; ++o)
        m_outcomeCb->addItem(ToQt(link::TrafficOutcomeCaption(static_cast<TrafficOutcome>(o))), o);
    // Connected only after the lists are filled: the first item added to an empty combo box moves
    // its index from -1 to 0 and would call FilterChange while m_filter does not exist yet.
    for (QComboBox* cb : {m_stationCb, m_sourceCb, m_outcomeCb}) {
        cb->setMaxVisibleItems(16);
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { FilterChange(); });
    }
    bar->addWidget(Caption(KX_TR("站号"), this));
    bar->addWidget(m_stationCb);
    bar->addWidget(Caption(KX_TR("窗口"), this));
    bar->addWidget(m_sourceCb);
    bar->addWidget(Caption(KX_TR("结果"), this));
    bar->addWidget(m_outcomeCb);
    bar->addStretch();

    m_pauseBt = new QPushButton(ToQt(KX_TR("暂停")), this);
    m_pauseBt->setObjectName("PauseBt");
    m_pauseBt->setCheckable(true);
    m_clearBt = new QPushButton(ToQt(KX_TR("清除")), this);
    m_clearBt->setObjectName("ClearBt");
    m_saveBt = new QPushButton(ToQt(KX_TR("储存")), this);
    m_saveBt->setObjectName("SaveBt");
    for (QPushButton* b : {m_pauseBt, m_clearBt, m_saveBt}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    connect(m_pauseBt, &QPushButton::toggled, this, [this](bool down) { PauseBtClick(down); });
    connect(m_clearBt, &QPushButton::clicked, this, [this] { ClearBtClick(); });
    connect(m_saveBt, &QPushButton::clicked, this, [this] { SaveBtClick(); });

    m_model = new TrafficLogModel(m_maxRecords, this);
    m_filter = new TrafficLogFilter(this);
    m_filter->setSourceModel(m_model);
    m_grid = new QTableView(this);
    m_grid->setObjectName("LogGrid");
    m_grid->setModel(m_filter);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    // Fixed row heights: a table of 100 000 rows never measures them.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // How an exchange ended is what a technician looks for first: right after who sent it.
    m_grid->horizontalHeader()->moveSection(static_cast<int>(TrafficColumn::Result),
                                            static_cast<int>(TrafficColumn::Port));
    layout->addWidget(m_grid, 1);
    // The table follows the newest records until the operator scrolls up to read, and again
    // once scrolled back to the end.
    QScrollBar* scroll = m_grid->verticalScrollBar();
    // New rows raise the maximum, not the position. At 100 of 100 m_follow is true, and when the
    // maximum grows to 120 the second handler moves the bar to 120; left at 80, it is false and
    // the bar stays where the operator reads.
    connect(scroll, &QScrollBar::valueChanged, this,
            [this, scroll](int value) { m_follow = value == scroll->maximum(); });
    connect(scroll, &QScrollBar::rangeChanged, this, [this, scroll](int, int maximum) {
        if (m_follow) scroll->setValue(maximum);
    });

    m_statusLb = new QLabel(this);
    m_statusLb->setObjectName("StatusLB");
    layout->addWidget(m_statusLb);

    m_moveTimer = new QTimer(this);
    m_moveTimer->setObjectName("MoveTimer");
    m_moveTimer->setInterval(kMoveIntervalMs);
    connect(m_moveTimer, &QTimer::timeout, this, [this] { MoveTimerTimer(); });

    // Needs the model and the grid, and has to come before the first showing, which adds up the
    // column widths set here.
    ScaleTo(platform::kDesignHeight);
    UpdateStatus();
}

// The listener's lambda holds this, so it must be gone before the object is. The timer that Listen
// stops is a child and still exists here, as children are deleted later, in the base class
// destructor.
TTrafficLog::~TTrafficLog() { Listen(false); }

void TTrafficLog::ScaleTo(int height) {
    m_scale = platform::ScaleFactor(height);
    platform::ScaleFont(*this, m_scale);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    const QFontMetrics metrics = m_grid->fontMetrics();
    const int padding = metrics.horizontalAdvance("00");
    for (int c = 0; c < kTrafficColumnCount; ++c) {
        const QString header = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int text = metrics.horizontalAdvance(header);
        for (const QString& sample : ColumnSamples(c))
            text = std::max(text, metrics.horizontalAdvance(sample));
        // Takes the logical column, so the result column, moved elsewhere in the header, still
        // gets its own width. A header of 60 pixels, a widest sample of 120 and a padding of 16
        // give 136.
        m_grid->setColumnWidth(c, text + padding);
    }
}

void TTrafficLog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_sized) {
        // The first showing: wide enough for the columns, within the screen.
        m_sized = true;
        int columns = 0;
        for (int c = 0; c < kTrafficColumnCount; ++c) columns += m_grid->columnWidth(c);
        // Its frame inside the screen too; wider than the screen, it opens maximised.
        platform::OpenOnScreen(
            *this, QSize(columns + platform::Scaled(40, m_scale), platform::Scaled(420, m_scale)));
    }
    Listen(true);
}

void TTrafficLog::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window is hidden by the window system only: it goes on listening.
    if (event->spontaneous()) return;
    // Puts what is waiting into the table before the timer stops. When paused it stays in
    // m_pending, to be moved after a later showing.
    MoveTimerTimer();
    Listen(false);
}

void TTrafficLog::Listen(bool on) {
    // A second call with the same state must not pass: it would register another listener and lose
    // the handle of the first.
    if (on == Listening()) return;
    if (on) {
        m_listener = m_tap.AddListener([this](const link::TrafficRecord& r) { Heard(r); });
        m_moveTimer->start();
    } else {
        m_tap.RemoveListener(m_listener);
        m_listener = 0;
        m_moveTimer->stop();
    }
}

void TTrafficLog::Heard(const link::TrafficRecord& record) {
    // Called inside an exchange: store, nothing more.
    m_pending.push_back(record);
    // Records come one at a time, so the queue is at most one over: with a limit of 1000 the
    // 1001st record makes extra 1, and the oldest is erased.
    if (m_pending.size() > m_maxRecords) {
        // Paused for long: what waits is bounded like the table.
        const std::size_t extra = m_pending.size() - m_maxRecords;
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(extra));
        m_dropped += extra;
    }
}

void TTrafficLog::MoveTimerTimer() {
    // The status is refreshed even with nothing to move, so the count of waiting records keeps up
    // during a pause.
    if (m_pauseBt->isChecked() || m_pending.empty()) {
        UpdateStatus();
        return;
    }
    // std::exchange leaves m_pending empty in the same step that passes the records on. What
    // Append returns is added to the records lost from the queue, so m_dropped covers both.
    m_dropped += m_model->Append(std::exchange(m_pending, {}));
    UpdateStatus();
}

void TTrafficLog::PauseBtClick(bool down) {
    // Called directly, this brings the button into line, and its toggled signal runs the method
    // once more, nested. On resuming, that inner call does the move and the outer one finds the
    // queue empty.
    if (m_pauseBt->isChecked() != down) m_pauseBt->setChecked(down);
    if (!down) MoveTimerTimer();
    UpdateStatus();
}

void TTrafficLog::ClearBtClick() {
    // The queue is emptied too; otherwise the next move would bring back records from before the
    // clearing.
    m_pending.clear();
    m_model->Clear();
    m_dropped = 0;
    UpdateStatus();
}

void TTrafficLog::FilterChange() {
    const QVariant station = m_stationCb->currentData();
    m_filter->SetStation(station.isValid() ? std::optional<int>(station.toInt()) : std::nullopt);
    const QVariant source = m_sourceCb->currentData();
    m_filter->SetSource(source.isValid()
                            ? std::optional(static_cast<link::TrafficSource>(source.toInt()))
                            : std::nullopt);
    const int outcome = m_outcomeCb->currentIndex();
    using F = TrafficLogFilter::OutcomeFilter;
    if (outcome <= 0)
        m_filter->SetOutcome(F::All);
    else if (outcome == 1)
        m_filter->SetOutcome(F::Good);
    else if (outcome == 2)
        m_filter->SetOutcome(F::NotGood);
    else
        m_filter->SetOutcome(F::One,
                             static_cast<TrafficOutcome>(m_outcomeCb->currentData().toInt()));
    UpdateStatus();
}

void TTrafficLog::SaveBtClick() {
    if (!m_saveDialog) return;
    const std::string path = m_saveDialog->Execute(this, kSaveFilter, "txt");
    if (path.empty()) return;
    // The records the filters show, as they are now.
    std::string text;
    // Walks the shown rows and maps each to its model row: if the filter leaves only model rows 2
    // and 5, row 1 here is record 5. Records still in the queue are not saved.
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const int source = m_filter->mapToSource(m_filter->index(row, 0)).row();
        text += link::FormatTrafficLine(m_model->Record(source));
        text += '\n';
    }
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!link::WriteWholeFile(path, std::span(bytes, text.size()), ".korvex-log", &error))
        m_messages.Show(this, text::TrArg(KX_TR("无法储存通讯记录档 %1 : %2"), {path, error}));
}

// The first clause is there each time, the others only when they apply. With 500 records held, 20
// passing the filter, 3 dropped and a limit of 500, the first clause shows 500 and 20, the second
// 3 and 500.
void TTrafficLog::UpdateStatus() {
    // Each clause is a sentence of its own.
    QStringList clauses{
        ToQt(KX_TR("共 %1 笔记录, 显示 %2 笔")).arg(m_model->Size()).arg(m_filter->rowCount())};
    if (m_dropped > 0)
        clauses
            << ToQt(KX_TR("已舍弃最早的 %1 笔 (最多保留 %2 笔)")).arg(m_dropped).arg(m_maxRecords);
    if (m_pauseBt->isChecked())
        clauses << ToQt(KX_TR("暂停中, %1 笔等待显示")).arg(m_pending.size());
    if (!Listening()) clauses << ToQt(KX_TR("未在记录"));
    m_statusLb->setText(clauses.join("; "));
}

}  // namespace korvex::shell
