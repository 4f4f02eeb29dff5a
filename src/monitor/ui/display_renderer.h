// Applies the monitor engine's control records to the window's widgets and actions, found by
// objectName. The colour names the engine set are also kept as the dynamic properties
// "korvexColour" and "korvexFontColour", so that a test reads back exactly what was applied.
#pragma once

#include <QColor>
#include <QPoint>
#include <map>
#include <string>
#include <vector>

#include "monitor/display_data.h"

class QObject;
class QWidget;

namespace korvex::monitor {

QColor ToQColor(Colour colour);

class DisplayRenderer {
  public:
    explicit DisplayRenderer(QWidget& root) : m_root(root) {}
    // Applies the records of `names`; returns the names that no control of the window carries.
    std::vector<std::string> Apply(const DisplayData& display,
                                   const std::vector<std::string>& names);
    QObject* Find(const std::string& name);

  private:
    void ApplyTo(QObject& target, const ControlView& view);

    QWidget& m_root;
    std::map<std::string, QObject*> m_cache;
    std::map<QWidget*, QPoint> m_designPositions;
};

}  // namespace korvex::monitor
