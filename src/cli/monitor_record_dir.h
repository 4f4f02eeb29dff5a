// korvex-cli monitor --record-dir DIR: the monitored stations' process values in record files
// (.rec) as the recorder writes them, one file a day (LINE-YYYY-MM-DD.rec, local date), one
// record per poll cycle, so that the recorder's replay and korvex-cli export read what a
// service polled. A file of the day that is there already (the service restarted) is kept:
// the new one takes the next free name (LINE-YYYY-MM-DD-2.rec ...).
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "monitor/monitor_engine.h"
#include "recorder/record_file.h"

namespace korvex::cli {

class DailyRecordFiles {
  public:
    DailyRecordFiles(QString folder, QString line, std::vector<int> stations);

    // False with `problem` when the folder is not there or not a folder.
    bool Check(QString& problem) const;
    // One record of the cycle just completed; a failure is told once (until a file works again).
    void Cycle(const monitor::MonitorEngine& engine);
    const recorder::RecordWriter& Writer() const { return m_writer; }

  private:
    bool OpenFor(const QDate& day);

    QString m_folder, m_line;
    std::vector<int> m_stations;
    recorder::RecordWriter m_writer;
    QDate m_day;
    bool m_failing = false;
};

}  // namespace korvex::cli
