#include "shell/ui/traffic_log_model.h"

#include <QColor>
#include <QDateTime>
#include <algorithm>

#include "link/frame_codec.h"
#include "platform/widgets/text.h"

namespace korvex::shell {

using link::TrafficOutcome;
using platform::ToQt;

namespace {

constexpr const char* kHeaders[kTrafficColumnCount] = {
    KX_TR("序号"), KX_TR("时间"),   KX_TR("窗口"),    KX_TR("埠"),   KX_TR("站号"),
    KX_TR("功能"), KX_TR("暂存器"), KX_TR("数量/值"), KX_TR("资料"), KX_TR("请求"),
    KX_TR("回应"), KX_TR("结果"),   KX_TR("回应时间")};

QString Hex2(unsigned v) { return QString("%1").arg(v & 0xFF, 2, 16, QChar('0')).toUpper(); }

QString WordsText(const std::vector<link::DecodedWord>& words, bool bytes) {
    QStringList parts;
    for (const link::DecodedWord& w : words)
        parts << (bytes ? (w.Hidden ? QString("**") : "0x" + Hex2(w.Value))
                        : ToQt(link::WordText(w)));
    return parts.join(' ');
}

// A bit read's reply and the boot loader's data are bytes, everything else words.
bool ByteData(const link::TrafficRecord& r, const link::DecodedFrame& d) {
    return r.Framing == link::TrafficFraming::BootLoader ||
           (d.Function && *d.Function == link::fn::ReadBits);
}

}  // namespace

OutcomeTone ToneOf(TrafficOutcome outcome) {
    switch (outcome) {
        case TrafficOutcome::Good:
        case TrafficOutcome::Broadcast:
        case TrafficOutcome::Open:
            return OutcomeTone::Plain;
        case TrafficOutcome::Stale:
        case TrafficOutcome::Unfinished:
            return OutcomeTone::Faint;
        default:
            return OutcomeTone::Error;
    }
}

std::string ResultText(const link::TrafficRecord& r) {
    // The outcome and its detail are whole texts of the catalogue, each shown in the operator's
    // language; only the tick count and the separators join them.
    std::string s = text::Tr(link::TrafficOutcomeCaption(r.Outcome));
    if (r.Outcome == TrafficOutcome::TimeOut && r.Ticks > 0)
        s = text::Arg("%1 (%2 × 55 ms)", {s, std::to_string(r.Ticks)});
    if (!r.Detail.empty()) s = text::Arg("%1: %2", {s, text::Tr(r.Detail)});
    return s;
}

TrafficLogModel::TrafficLogModel(std::size_t maxRecords, QObject* parent)
    : QAbstractTableModel(parent), m_maxRecords(std::max<std::size_t>(1, maxRecords)) {}

std::size_t TrafficLogModel::Append(std::vector<link::TrafficRecord> records) {
    if (records.empty()) return 0;
    std::size_t dropped = 0;
    // Of a batch larger than the log holds only its newest records are kept.
    if (records.size() > m_maxRecords) {
        dropped = records.size() - m_maxRecords;
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(dropped));
    }
    const std::size_t overflow = m_rows.size() + records.size() > m_maxRecords
                                     ? m_rows.size() + records.size() - m_maxRecords
                                     : 0;
    if (overflow > 0) {
        beginRemoveRows({}, 0, static_cast<int>(overflow) - 1);
        m_rows.erase(m_rows.begin(), m_rows.begin() + static_cast<std::ptrdiff_t>(overflow));
        m_cachedRow = nullptr;
        endRemoveRows();
        dropped += overflow;
    }
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(records.size()) - 1);
    for (link::TrafficRecord& r : records) {
        Row row;
        const bool hasRequest = !r.Request.Empty();
        const link::DecodedFrame d =
            link::DecodeTrafficFrame(hasRequest ? r.Request : r.Reply, r.Framing, hasRequest);
        if (d.Station) row.Station = *d.Station;
        row.Record = std::move(r);
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
    return dropped;
}

void TrafficLogModel::Clear() {
    beginResetModel();
    m_rows.clear();
    m_cachedRow = nullptr;
    endResetModel();
}

std::optional<int> TrafficLogModel::Station(int row) const { return m_rows[Index(row)].Station; }

const TrafficLogModel::Decoded& TrafficLogModel::DecodedRow(int row) const {
    const Row& at = m_rows[Index(row)];
    const link::TrafficRecord& r = at.Record;
    // A dropped row's place may be taken by a new one: the sequence tells them apart.
    if (m_cachedRow != &at || m_cachedSequence != r.Sequence) {
        m_cached.Request = r.Request.Empty() ? link::DecodedFrame{}
                                             : link::DecodeTrafficFrame(r.Request, r.Framing, true);
        m_cached.Reply = r.Reply.Empty() ? link::DecodedFrame{}
                                         : link::DecodeTrafficFrame(r.Reply, r.Framing, false);
        m_cachedRow = &at;
        m_cachedSequence = r.Sequence;
    }
    return m_cached;
}

QString TrafficLogModel::Text(int row, TrafficColumn column) const {
    const link::TrafficRecord& r = m_rows[Index(row)].Record;
    switch (column) {
        case TrafficColumn::Sequence:
            return QString::number(r.Sequence);
        case TrafficColumn::Time:
            return QDateTime::fromMSecsSinceEpoch(r.WallMs).toString("hh:mm:ss.zzz");
        case TrafficColumn::Source:
            return ToQt(link::TrafficSourceCaption(r.Source));
        case TrafficColumn::Port:
            return (r.Port.empty() ? QString("-") : ToQt(r.Port)) + ' ' +
                   ToQt(link::SettingsText(r.Settings));
        case TrafficColumn::Request:
            return ToQt(link::FrameText(r.Request, r.Framing));
        case TrafficColumn::Reply:
            return ToQt(link::FrameText(r.Reply, r.Framing));
        case TrafficColumn::Result:
            return QString::fromStdString(ResultText(r));
        case TrafficColumn::ReplyTime:
            if (r.ReplyMonoUs < 0) return {};
            return QString::number(static_cast<double>(r.ReplyMonoUs - r.MonoUs) / 1000.0, 'f', 1);
        default:
            break;
    }
    // The fields come from the request; a record without one (stale bytes) shows its reply's.
    const Decoded& decoded = DecodedRow(row);
    const link::DecodedFrame& d = r.Request.Empty() ? decoded.Reply : decoded.Request;
    const link::DecodedFrame& reply = decoded.Reply;
    switch (column) {
        case TrafficColumn::Station:
            return d.Station ? QString::number(*d.Station) : QString();
        case TrafficColumn::Function:
            if (!d.Function) return {};
            return Hex2(*d.Function) + ' ' + ToQt(link::FunctionCaption(*d.Function, r.Framing));
        case TrafficColumn::Register:
            return d.Register ? "0x" + Hex2(*d.Register >> 8) + Hex2(*d.Register) : QString();
        case TrafficColumn::Amount:
            if (d.Value) return ToQt(link::WordText(*d.Value));
            return d.Count ? QString::number(*d.Count) : QString();
        case TrafficColumn::Data: {
            // A write carries its data in the request, a read gets them in the reply.
            if (!d.Words.empty()) return WordsText(d.Words, ByteData(r, d));
            if (&d != &reply && !reply.Words.empty())
                return WordsText(reply.Words, ByteData(r, reply));
            if (reply.ExceptionCode)
                return Hex2(*reply.ExceptionCode) + ' ' + ToQt(reply.ExceptionText);
            return {};
        }
        default:
            return {};
    }
}

int TrafficLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TrafficLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kTrafficColumnCount;
}

QVariant TrafficLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto column = static_cast<TrafficColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return Text(index.row(), column);
        case Qt::ToolTipRole:
            if (column == TrafficColumn::Request || column == TrafficColumn::Reply ||
                column == TrafficColumn::Result || column == TrafficColumn::Data) {
                return Text(index.row(), column);
            }
            if (column == TrafficColumn::Station || column == TrafficColumn::Function) {
                const link::TrafficRecord& r = Record(index.row());
                const Decoded& d = DecodedRow(index.row());
                return ToQt((r.Request.Empty() ? d.Reply : d.Request).Summary);
            }
            return {};
        case Qt::ForegroundRole:
            switch (ToneOf(Record(index.row()).Outcome)) {
                case OutcomeTone::Error:
                    return QColor(Qt::red).darker(120);
                case OutcomeTone::Faint:
                    return QColor(Qt::gray);
                case OutcomeTone::Plain:
                    return {};
            }
            return {};
        case Qt::TextAlignmentRole:
            if (column == TrafficColumn::Sequence || column == TrafficColumn::Station ||
                column == TrafficColumn::ReplyTime)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
    }
}

QVariant TrafficLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kTrafficColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return ToQt(kHeaders[section]);
}

// --- the filter --------------------------------------------------------------------------------

void TrafficLogFilter::SetStation(std::optional<int> station) {
    m_station = station;
    invalidateFilter();
}

void TrafficLogFilter::SetSource(std::optional<link::TrafficSource> source) {
    m_source = source;
    invalidateFilter();
}

void TrafficLogFilter::SetOutcome(OutcomeFilter filter, TrafficOutcome one) {
    m_outcome = filter;
    m_one = one;
    invalidateFilter();
}

bool TrafficLogFilter::Accepts(const TrafficLogModel& model, int row) const {
    const link::TrafficRecord& r = model.Record(row);
    if (m_station && model.Station(row) != m_station) return false;
    if (m_source && r.Source != *m_source) return false;
    switch (m_outcome) {
        case OutcomeFilter::All:
            return true;
        case OutcomeFilter::Good:
            return r.Outcome == TrafficOutcome::Good;
        case OutcomeFilter::NotGood:
            return r.Outcome != TrafficOutcome::Good;
        case OutcomeFilter::One:
            return r.Outcome == m_one;
    }
    return true;
}

bool TrafficLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* model = static_cast<const TrafficLogModel*>(sourceModel());
    return model && sourceRow < model->rowCount() && Accepts(*model, sourceRow);
}

}  // namespace korvex::shell
