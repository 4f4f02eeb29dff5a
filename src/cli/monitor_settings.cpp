#include "cli/monitor_settings.h"

#include <QRegularExpression>

#include "link/config_file.h"
#include "link/controller_words.h"

namespace korvex::cli {

namespace {

struct Key {
    const char* Option;
    const char* Setting;
};

constexpr Key kLinkKeys[] = {{"port", "Port"},          {"baud", "Baud"},
                             {"parity", "Parity"},      {"data-bits", "DataBits"},
                             {"stop-bits", "StopBits"}, {"framing", "Framing"}};

}  // namespace

MonitorFileSettings LoadMonitorSettings(const link::ConfigFile& config) {
    const std::string section(link::kMonitorSection);
    auto setting = [&](const char* key) -> std::optional<FileOption> {
        const auto value = config.Value(section, key);
        if (!value) return std::nullopt;
        return FileOption{QString::fromStdString(*value).trimmed(),
                          QString("[monitor] %1").arg(key)};
    };
    MonitorFileSettings settings;
    for (const Key& key : kLinkKeys)
        if (auto value = setting(key.Setting)) settings.LinkOptions[key.Option] = *value;
    settings.Stations = setting("Stations");
    settings.Line = setting("Line");
    settings.RecordDir = setting("RecordDir");
    return settings;
}

QStringList SplitStations(const QString& value) {
    static const QRegularExpression separators("[,\\s]+");
    return value.split(separators, Qt::SkipEmptyParts);
}

}  // namespace korvex::cli
