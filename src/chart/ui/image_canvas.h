// The Canvas on a QImage now lives beside the Canvas, for the command line's pictures too; the
// windows' charts still include it from here.
#pragma once

#include "chart/image_canvas.h"
