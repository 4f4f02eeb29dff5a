// The one piece of korvex-cli that needs Qt Gui: drawing operations painted on an image and
// encoded as PNG (program plot). It lives in a module of its own, loaded when a picture is
// asked for, so that every other verb starts without the graphics libraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/canvas.h"

namespace korvex::cli {

// The module's entry point, by this name: `ops` painted in order on a white RGB32 image of
// `width` x `height`, the PNG bytes into `png`; false when the image could not be encoded.
using PaintPngFunction = bool (*)(int width, int height, const std::vector<chart::DrawOp>* ops,
                                  std::vector<std::uint8_t>* png);
inline constexpr const char* kPaintPngSymbol = "KorvexPaintPng";
inline constexpr const char* kPlotModuleName = "libkorvex-cli-plot.so";

// Loads the module beside the program (the build) or in its library folder (installed) and
// paints; `error` says what failed.
bool PaintPng(int width, int height, const std::vector<chart::DrawOp>& ops,
              std::vector<std::uint8_t>& png, std::string& error);

}  // namespace korvex::cli
