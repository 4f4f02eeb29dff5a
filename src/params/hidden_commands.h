// The hidden command field behind the firmware-version panel FWVersion: a double click on the
// panel brings up the edit PassEdit (its label PassLb "Password"); Enter in it compares the
// text with the three texts of korvex.conf [monitor]: the adjustment access code turns the
// input-adjustment reading on, the counters commands show or hide the link counters panel,
// and any other text turns the adjustment reading off again. The edit does not echo what is
// typed, and its text is never kept, logged or printed.
#pragma once

#include <functional>
#include <string_view>

#include "link/controller_words.h"
#include "monitor/monitor_engine.h"

namespace korvex::params {

namespace hidden_names {
inline constexpr const char* FwVersion = "FWVersion";  // "软件版本"
inline constexpr const char* PassEdit = "PassEdit";
inline constexpr const char* PassLb = "PassLb";
inline constexpr const char* SecurityPl = "SecurityPL";  // "TC密码功能" (KVN)
inline constexpr const char* AddFuncPl = "AddFuncPL";    // "KVX其它功能" (KV7)
}  // namespace hidden_names

// What the text typed into the hidden field is.
enum class HiddenCommand { AdjustAccess, CountersOn, CountersOff, Other };

HiddenCommand ClassifyHiddenCommand(std::string_view text, const link::HiddenCommandTexts& texts);

class HiddenCommands {
  public:
    HiddenCommands(monitor::MonitorEngine& engine, link::HiddenCommandTexts texts);

    // FWVersion goes behind PassEdit, which takes the focus.
    void FWVersionDblClick();
    // FWVersion comes back to the front.
    void PassLbClick();
    // A key in PassEdit; only Enter ('\r') acts, with the edit's text. The window empties the
    // edit once it handed the text over.
    void PassEditKeyPress(char key, std::string_view text);

    // The window gives PassEdit the keyboard focus.
    std::function<void()> FocusPassEdit;

  private:
    void ShowFront(bool passEdit);
    void Publish();

    monitor::MonitorEngine& m_engine;
    link::HiddenCommandTexts m_texts;
};

}  // namespace korvex::params
