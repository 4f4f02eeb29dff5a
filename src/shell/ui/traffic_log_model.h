// The rows of the traffic log window: the records it keeps, oldest first, one row each, and
// the filter by station, window and outcome that decides which of them the table shows.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "link/traffic.h"
#include "link/traffic_format.h"

namespace korvex::shell {

enum class TrafficColumn : int {
    Sequence,   // 序号
    Time,       // 时间
    Source,     // 窗口
    Port,       // 埠
    Station,    // 站号
    Function,   // 功能
    Register,   // 暂存器
    Amount,     // 数量/值
    Data,       // 资料
    Request,    // 请求
    Reply,      // 回应
    Result,     // 结果
    ReplyTime,  // 回应时间
};
inline constexpr int kTrafficColumnCount = 13;

// How the outcome is coloured: errors red, stale and unfinished exchanges grey.
enum class OutcomeTone { Plain, Error, Faint };
OutcomeTone ToneOf(link::TrafficOutcome outcome);

// "逾时 (18 × 55 ms)", "异常回应: 非法资料位址".
std::string ResultText(const link::TrafficRecord& record);

class TrafficLogModel final : public QAbstractTableModel {
  public:
    explicit TrafficLogModel(std::size_t maxRecords, QObject* parent = nullptr);

    // Appends records in their order; the oldest go when more than the maximum are kept.
    // Returns how many old records were dropped.
    std::size_t Append(std::vector<link::TrafficRecord> records);
    void Clear();

    std::size_t Size() const { return m_rows.size(); }
    const link::TrafficRecord& Record(int row) const { return m_rows[Index(row)].Record; }
    // The station the row's request (or, without one, its reply) is addressed to.
    std::optional<int> Station(int row) const;
    QString Text(int row, TrafficColumn column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    struct Row {
        link::TrafficRecord Record;
        std::optional<int> Station;
    };
    struct Decoded {
        link::DecodedFrame Request;
        link::DecodedFrame Reply;
    };
    static std::size_t Index(int row) { return static_cast<std::size_t>(row); }
    // The table asks for a row's cells one after the other: the last row decoded is kept.
    const Decoded& DecodedRow(int row) const;

    std::size_t m_maxRecords;
    std::deque<Row> m_rows;
    mutable const Row* m_cachedRow = nullptr;
    mutable std::uint64_t m_cachedSequence = 0;
    mutable Decoded m_cached;
};

class TrafficLogFilter final : public QSortFilterProxyModel {
  public:
    enum class OutcomeFilter { All, Good, NotGood, One };
    explicit TrafficLogFilter(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    void SetStation(std::optional<int> station);
    void SetSource(std::optional<link::TrafficSource> source);
    void SetOutcome(OutcomeFilter filter, link::TrafficOutcome one = link::TrafficOutcome::Good);
    bool Accepts(const TrafficLogModel& model, int row) const;

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    std::optional<int> m_station;
    std::optional<link::TrafficSource> m_source;
    OutcomeFilter m_outcome = OutcomeFilter::All;
    link::TrafficOutcome m_one = link::TrafficOutcome::Good;
};

}  // namespace korvex::shell
