#include "cli/monitor_record_dir.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "cli/cli_common.h"

namespace korvex::cli {

DailyRecordFiles::DailyRecordFiles(QString folder, QString line, std::vector<int> stations)
    : m_folder(std::move(folder)), m_line(std::move(line)), m_stations(std::move(stations)) {}

bool DailyRecordFiles::Check(QString& problem) const {
    const QFileInfo info(m_folder);
    if (!info.isDir()) {
        problem = "--record-dir: '" + m_folder + "' is not a folder";
        return false;
    }
    return true;
}

bool DailyRecordFiles::OpenFor(const QDate& day) {
    m_writer.Close();
    const QString stem = QDir(m_folder).filePath(m_line + "-" + day.toString(Qt::ISODate));
    QString path = stem + ".rec";
    for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QString("-%1.rec").arg(n);
    recorder::RecordHeader header;
    for (std::size_t i = 0; i < m_stations.size() && i < header.Addresses.size(); ++i)
        header.Addresses[i] = static_cast<std::uint8_t>(m_stations[i]);
    // The monitor's cycle is about a second.
    header.SampleTime = 1;
    if (!m_writer.Create(path.toStdString(), header)) return false;
    m_day = day;
    return true;
}

void DailyRecordFiles::Cycle(const monitor::MonitorEngine& engine) {
    const QDateTime now = QDateTime::currentDateTime();
    bool ready = m_writer.IsOpen() && m_day == now.date();
    if (!ready) ready = OpenFor(now.date());
    recorder::RecordBytes record{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(recorder::kSlotCount); ++i) {
        std::uint16_t word = recorder::kNoValueWord;
        if (i < m_stations.size() && engine.Station(static_cast<int>(i)).Running)
            word = static_cast<std::uint16_t>(engine.Station(static_cast<int>(i)).Status.PvRaw);
        record[2 * i] = static_cast<std::uint8_t>(word >> 8);
        record[2 * i + 1] = static_cast<std::uint8_t>(word & 0xFF);
    }
    const QTime t = now.time();
    record[20] = static_cast<std::uint8_t>(t.hour());
    record[21] = static_cast<std::uint8_t>(t.minute());
    record[22] = static_cast<std::uint8_t>(t.second());
    record[23] = static_cast<std::uint8_t>(t.msec() % 256);
    record[24] = recorder::kEndMark;
    if (ready) ready = m_writer.Append(record);
    if (!ready && !m_failing) PrintError(Said(m_writer.LastError()));
    m_failing = !ready;
}

}  // namespace korvex::cli
