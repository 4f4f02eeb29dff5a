/*
 * Turns search hits into text as a CSV table, a console line or a JSON object, and saves the table
 * to disk. Each form decodes the hit's combination number through PortSettingsOf and
 * IsRtuCombination, so line settings and framing follow from that one number. The helpers share
 * the parity, format and model wording between the forms, and nothing is kept between calls.
 */
#include "setup/discovery_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "link/register_map.h"
#include "link/tr.h"

namespace korvex::setup {

namespace {

std::string ParityName(link::Parity p) {
    return p == link::Parity::None ? "none" : p == link::Parity::Even ? "even" : "odd";
}

char ParityLetter(link::Parity p) {
    return p == link::Parity::None ? 'N' : p == link::Parity::Even ? 'E' : 'O';
}

std::string FormatText(int c) {
    const link::PortSettings s = PortSettingsOf(c);
    return std::to_string(s.DataBits) + ParityLetter(s.Parity) + std::to_string(s.StopBits);
}

std::string ModelText(const DetectHit& hit) {
    // An unknown model becomes an empty string, which the CSV keeps as an empty last field,
    // HitLine drops and HitJson writes as null.
    return link::IsKnownModel(hit.Model) ? std::string(link::ModelName(hit.Model)) : std::string();
}

}  // namespace

std::string HitsCsv(const std::vector<DetectHit>& hits) {
    std::string out = "address,baud,parity,data bits,stop bits,framing,model\r\n";
    for (const DetectHit& h : hits) {
        const link::PortSettings s = PortSettingsOf(h.Combination);
        // Station is a std::uint8_t; std::to_string widens it, so station 7 is written as the
        // digit 7 and not as a character code.
        out += std::to_string(h.Station) + ',' + std::to_string(s.Baud) + ',' +
               ParityName(s.Parity) + ',' + std::to_string(s.DataBits) + ',' +
               std::to_string(s.StopBits) + ',' +
               (IsRtuCombination(h.Combination) ? "RTU" : "ASCII") + ',' + ModelText(h) + "\r\n";
    }
    return out;
}

bool SaveHitsCsv(const std::string& path, const std::vector<DetectHit>& hits, std::string* error) {
    // An empty `temp` means no file was created, so there is nothing to remove.
    auto fail = [&](const std::string& temp) {
        if (!temp.empty()) std::remove(temp.c_str());
        if (error) *error = korvex::text::TrArg(KX_TR("无法写入 CSV 档案 %1"), {path});
        return false;
    };
    std::string temp = path + ".XXXXXX";
    // mkstemp writes the name it picked over the X's in `temp`, so the later steps open, rename or
    // remove the real file.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail({});
    // The file gets the permissions of any new file, not the temporary file's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << HitsCsv(hits);
        // Closing flushes the buffered text, so the test must come after it to catch a late write
        // error such as a full disk.
        out.close();
        if (!out) return fail(temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail(temp);
    return true;
}

std::string HitLine(const DetectHit& hit) {
    const link::PortSettings s = PortSettingsOf(hit.Combination);
    std::string line = "station " + std::to_string(hit.Station) + "  " + std::to_string(s.Baud) +
                       " " + FormatText(hit.Combination) + " " +
                       (IsRtuCombination(hit.Combination) ? "RTU" : "ASCII");
    const std::string model = ModelText(hit);
    if (!model.empty()) line += "  " + model;
    return line;
}

std::string HitJson(const DetectHit& hit) {
    const link::PortSettings s = PortSettingsOf(hit.Combination);
    const std::string model = ModelText(hit);
    return "{\"station\":" + std::to_string(hit.Station) + ",\"baud\":" + std::to_string(s.Baud) +
           ",\"format\":\"" + FormatText(hit.Combination) + "\",\"framing\":\"" +
           (IsRtuCombination(hit.Combination) ? "RTU" : "ASCII") +
           "\",\"model\":" + (model.empty() ? std::string("null") : "\"" + model + "\"") + "}";
}

}  // namespace korvex::setup
