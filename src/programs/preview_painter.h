// Paints a program preview on the charts' canvas: the white strip of the preview's size with
// its black frame and the width-2 lines in their colours. The window shows the picture on an
// image; korvex-cli saves that image.
#pragma once

#include "chart/canvas.h"
#include "programs/program_preview.h"

namespace korvex::programs {

void PaintProgramPreview(const Preview& preview, chart::Canvas& canvas);

}  // namespace korvex::programs
