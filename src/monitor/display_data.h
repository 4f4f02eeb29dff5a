// What the monitor's controls must show, as data: one small record per control, keyed by the
// control's objectName. The engine and its decoders write it; the window applies each changed
// record to the widget of that name, and the CLI and the tests read the same texts and colours.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::monitor {

// The colours the monitor's rules name.
enum class Colour { Black, White, Red, Lime, Green, Yellow, Blue, SkyBlue, Fuchsia, Grey, Silver };

std::string_view ColourName(Colour colour);  // "red", "lime", ... for the CLI and messages

enum class Align { Left, Centre, Right };

// Only the fields a rule has set are present; the window leaves the others as designed.
struct ControlView {
    std::optional<std::string> Text;
    // The colour that marks the control: a lamp's or frame's fill, a gauge's bar, a label's
    // or message line's background.
    std::optional<monitor::Colour> Colour;
    std::optional<monitor::Colour> FontColour;
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
    std::optional<bool> Checked;
    std::optional<int> FontHeight;  // pixels
    std::optional<Align> Alignment;
    // A gauge's position (0..1000) or a list's selected item.
    std::optional<int> Value;
    // Pixels left (negative) or right of the control's design position.
    std::optional<int> OffsetX;
    // A choice list's items, in order (the selected one is Value; -1 selects none).
    std::optional<std::vector<std::string>> Items;

    bool operator==(const ControlView&) const = default;
};

class DisplayData {
  public:
    // Each setter records the control as changed only when the field takes a new value.
    void SetText(const std::string& name, std::string_view text);
    void SetColour(const std::string& name, Colour colour);
    void SetFontColour(const std::string& name, Colour colour);
    void SetVisible(const std::string& name, bool visible);
    void SetEnabled(const std::string& name, bool enabled);
    void SetChecked(const std::string& name, bool checked);
    void SetFontHeight(const std::string& name, int pixels);
    void SetAlignment(const std::string& name, Align alignment);
    void SetValue(const std::string& name, int value);
    void SetOffsetX(const std::string& name, int pixels);
    void SetItems(const std::string& name, std::vector<std::string> items);

    // The record of a control; an empty record for a name no rule has touched.
    const ControlView& At(const std::string& name) const;
    bool Has(const std::string& name) const { return m_controls.count(name) != 0; }
    // Every name a rule has set so far.
    std::vector<std::string> Names() const;
    const std::map<std::string, ControlView>& Controls() const { return m_controls; }

    // The names changed since the last call, in name order; the window renders these.
    std::vector<std::string> TakeChanges();
    bool HasChanges() const { return !m_changed.empty(); }

  private:
    template <typename T>
    void Put(const std::string& name, std::optional<T> ControlView::*field, T value);

    std::map<std::string, ControlView> m_controls;
    std::set<std::string> m_changed;
};

}  // namespace korvex::monitor
