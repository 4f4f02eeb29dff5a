// Every text a window shows its operator, read back from its widgets: what the English
// interface is checked with (no Chinese character may be left in any of them).
#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace korvex::platform {

struct ShownText {
    QString Widget;  // the widget's objectName, or its nearest named parent's and its class
    QString Text;
};

// The window's title and, of each of its visible widgets: labels, button and check box texts,
// group box titles, tab texts, fields and their place-holders, spin box prefixes and suffixes,
// list and combo box items, table headers and cells, progress texts, tool tips and status
// tips; the menus of menu bars and the actions of tool bars (their texts and tool tips), hidden
// popups included. Texts drawn by a widget of its own (a chart, a face display) are not here.
std::vector<ShownText> ShownTexts(const QWidget& window);

// Whether the text holds a Chinese, Japanese or Korean character (or their full-width
// punctuation).
bool HasCjk(const QString& text);

// The texts of the window that hold such a character.
std::vector<ShownText> CjkTexts(const QWidget& window);

}  // namespace korvex::platform
