// The windows are designed for a height of 658 pixels and scale with the height they get:
// positions, sizes and fonts by height / 658, so that a window fills an 800 x 600 screen
// without running off it and a 1920 x 1080 one without shrinking into a corner.
#pragma once

class QWidget;

namespace korvex::platform {

inline constexpr int kDesignHeight = 658;

// height / 658, kept within what a screen can hold and a font can still be read at.
double ScaleFactor(int height);

// Pixels of the design times the factor, rounded.
int Scaled(int designPixels, double factor);

// Sets the widget's font to its design size times the factor; every control under it that
// keeps the inherited font scales with it, so the fonts of one group stay alike. The design
// size is the one the widget had at the first call.
void ScaleFont(QWidget& widget, double factor);

// Records the widget's font as its design size now, for a control that a window scales by
// itself: a style sheet of its own stops its parent's font from reaching it.
void RecordDesignFont(QWidget& widget);

}  // namespace korvex::platform
