#include "params/panel_fields.h"

#include "params/panel_catalogue.h"

namespace korvex::params {

namespace {

bool OwnVisibility(const monitor::DisplayData& d, const std::string& name) {
    return d.At(name).Visible.value_or(ShownByDesign(name));
}

}  // namespace

bool FieldShown(const monitor::DisplayData& d, const std::string& name) {
    if (!OwnVisibility(d, "ParaPL")) return false;
    for (const PanelControl* c = FindControl(name); c; c = FindControl(c->Parent)) {
        if (!OwnVisibility(d, c->Name)) return false;
        for (const std::string& front : GroupsInFrontOf(c->Name))
            if (OwnVisibility(d, front)) return false;
        if (c->Parent.empty()) break;
    }
    return FindControl(name) != nullptr;
}

std::string FieldValue(const ParameterPanel& panel, const monitor::DisplayData& d,
                       const std::string& name) {
    const PanelControl* c = FindControl(name);
    if (!c) return "";
    const monitor::ControlView& v = d.At(name);
    switch (c->Kind) {
        case ControlKind::List:
        case ControlKind::Radio: {
            const std::vector<std::string>& items = v.Items ? *v.Items : panel.Items(name);
            const int i = v.Value.value_or(-1);
            // Without an item a list may say why ("无法存取").
            return i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)]
                                                                : v.Text.value_or("");
        }
        case ControlKind::Switch:
            return v.Checked.value_or(false) ? "on" : "off";
        default:
            return v.Text.value_or(c->Kind == ControlKind::Edit ? "" : c->Caption);
    }
}

std::vector<PanelField> ShownFields(const ParameterPanel& panel, const monitor::DisplayData& d) {
    std::vector<PanelField> out;
    for (const PanelControl& c : PanelControls()) {
        if (!c.ShowsValue() || !FieldShown(d, c.Name)) continue;
        // The hidden command field is never printed.
        if (c.Name == "PassEdit") continue;
        std::string caption = CaptionOf(c);
        if (const std::string label = LabelOf(c); !label.empty())
            caption = d.At(label).Text.value_or(caption);
        out.push_back({c.Name, caption, FieldValue(panel, d, c.Name)});
    }
    return out;
}

}  // namespace korvex::params
