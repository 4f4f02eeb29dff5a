// The report window of a download's read-back or of a comparison of the image with a station:
// one row per download item (its number, register, field, the value the download writes and
// the controller's value, and whether they agree), the summary on top (with why a download
// stopped early), the station it is about.
// It is not modal: the monitor goes on polling while it is open, and a new report of the same
// station replaces the one shown.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "params/parameter_transfer.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace korvex::params {

// A register word as the report shows it: four hex digits and its signed decimal value,
// "FC18 (-1000)"; "-" for a value that was not read.
std::string ReportWordText(std::optional<std::uint16_t> word);

// The report's columns.
enum ReportColumn {
    kItemColumn,
    kRegisterColumn,
    kCaptionColumn,
    kWrittenColumn,
    kControllerColumn,
    kCheckColumn,
    kReportColumns
};

class TTransferReport final : public QWidget {
  public:
    explicit TTransferReport(QWidget* parent = nullptr);

    // Fills the window with `report` and brings it to the front.
    void ShowReport(const TransferReport& report);
    const TransferReport& Report() const { return m_report; }

    QLabel* SummaryLb() const { return m_summary; }
    QLabel* StationLb() const { return m_station; }
    QTableWidget* ReportGrid() const { return m_grid; }
    QPushButton* CloseBt() const { return m_close; }

  private:
    TransferReport m_report;
    QLabel* m_summary = nullptr;
    QLabel* m_station = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace korvex::params
