// Paints a program preview's lines: the white strip with its black frame and the width-2
// lines in their colours. The window shows the image; korvex-cli saves it.
#pragma once

#include <QImage>

#include "programs/program_preview.h"

namespace korvex::programs {

QImage PaintProgramPreview(const Preview& preview);

}  // namespace korvex::programs
