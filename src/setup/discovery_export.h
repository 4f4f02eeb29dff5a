// The result table of a search as CSV: UTF-8, comma-separated, CR LF line ends. The header
// row is "address", "baud", "parity", "data bits", "stop bits", "framing", "model"; one row
// per hit: 7,19200,even,7,1,ASCII,KVN (the model empty when the station did not identify
// itself).
#pragma once

#include <string>
#include <vector>

#include "setup/discovery.h"

namespace korvex::setup {

std::string HitsCsv(const std::vector<DetectHit>& hits);
// Writes the CSV into `path` through a temporary file in its folder and a rename: a failed
// export leaves an existing file as it was. False with `error` naming the file on failure.
bool SaveHitsCsv(const std::string& path, const std::vector<DetectHit>& hits, std::string* error);

// "station 7  19200 7E1 ASCII  KVN": one hit as korvex-cli prints it.
std::string HitLine(const DetectHit& hit);
// {"station":7,"baud":19200,"format":"7E1","framing":"ASCII","model":"KVN"} (model null when
// not identified).
std::string HitJson(const DetectHit& hit);

}  // namespace korvex::setup
