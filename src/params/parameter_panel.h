// The parameter panel's engine side: turns the replies of the selected station's parameter
// block into its parameter image and into the panel's view state (texts, items, visibility and
// enabling by control name), and lays the panel out for the station's family.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "monitor/display_data.h"
#include "monitor/monitor_requests.h"
#include "monitor/station_status.h"
#include "params/parameter_image.h"

namespace korvex::monitor {
class MonitorEngine;
}

namespace korvex::params {

// A key-lock word as the panel's list index: 0, 1 and 11 (what the program writes) show
// "正常动作", "全部锁定", "SV可设"; a KV7 also stores 2 for the last. -1 for any other word.
int KeyLockIndex(std::uint16_t word);
// "软件版本 1.05" for the word 0x0105, in the operator's language.
std::string FirmwareVersionText(std::uint16_t word);

class ParameterPanel final : public monitor::ParameterBlockClient {
  public:
    // `display` is the monitor engine's view state (the panel's controls live there too).
    explicit ParameterPanel(monitor::DisplayData& display) : m_display(display) {}

    // Steps 15 to 24 and 27 to 32.
    void DecodeParameterBlock(monitor::MonitorEngine& engine, int slot, int step,
                              const monitor::ReplyWords& words) override;
    // Steps 25 and 26.
    void DecodeAdjustBlock(monitor::MonitorEngine& engine, int slot, int step,
                           const monitor::ReplyWords& words) override;
    void LayoutReducedPanel(monitor::MonitorEngine& engine) override;
    void HideAdjustmentItems() override;
    void ModelShown(std::uint8_t model) override;

    void LayoutParameterPanel(monitor::MonitorEngine& engine);
    void EnableParameterPanel(monitor::MonitorEngine& engine);
    // Shows or hides the adjustment items of AdjustBox together and remembers it.
    void ShowAdjustItems(bool on);
    bool AdjustItemsShown() const { return m_adjustShown; }

    const ParameterImage& Image() const { return m_image; }
    ParameterImage& Image() { return m_image; }
    const SlotParameterWords& SlotWords(int slot) const { return m_slotWords.at(slot & 3); }
    // The current items of a choice list (HeatCoolX changes with the KV7's output
    // configuration; every other list keeps the catalogue's).
    const std::vector<std::string>& Items(const std::string& name) const;
    // The longest text a value box takes now (a KV7 with three decimals widens six of them).
    int MaxLength(const std::string& name) const;
    // The widgets follow a changed maximum length.
    std::function<void(const std::string& name, int length)> MaxLengthChanged;

    // The hidden command field behind FWVersion and the adjustment access code it is compared
    // with: while the field holds the code, SecurityPL and AddFuncPL keep their state.
    std::string HiddenCommand;
    std::string AdjustmentAccessCode = "QXV";

  private:
    // Steps by family; `d` is the engine's display, `s` the slot's status.
    void Step15(monitor::MonitorEngine& e, monitor::StationStatus& s, const monitor::ReplyWords& w);
    void Step16(monitor::DisplayData& d, monitor::StationStatus& s, const monitor::ReplyWords& w);
    void Step17(monitor::DisplayData& d, monitor::StationStatus& s, const monitor::ReplyWords& w);
    void ShowControlMode(monitor::DisplayData& d, std::uint8_t model);
    void Step18(monitor::DisplayData& d, monitor::StationStatus& s, const monitor::ReplyWords& w);
    void Step19(monitor::MonitorEngine& e, monitor::StationStatus& s, const monitor::ReplyWords& w);
    void Kv7Step(monitor::MonitorEngine& e, int slot, int step, const monitor::ReplyWords& w);
    void ShowAlarmOptions(monitor::DisplayData& d);
    void ApplyHeatCoolXItems(monitor::DisplayData& d);
    void SetMaxLengths(bool wide);

    // Selects item `value` of a list, or none when the value names no item.
    void Select(monitor::DisplayData& d, const std::string& name, int value) const;
    static void ShowValue(monitor::DisplayData& d, const std::string& name, int raw, int code);

    monitor::DisplayData& m_display;
    ParameterImage m_image;
    std::array<SlotParameterWords, monitor::kSlotCount> m_slotWords{};
    std::vector<std::string> m_heatCoolXItems;
    bool m_heatCoolXItemsSet = false;
    bool m_adjustShown = false;
    bool m_wideBoxes = false;
    std::uint8_t m_model = 0;
};

}  // namespace korvex::params
