// The parameter panel's edits, as the panel's event handlers call them: each turns the
// operator's change into one write to the selected station through the monitor's exchange
// engine (RequestParameterWrite), or refuses it. A refused change snaps back: the station's
// parameters are read again, so the panel shows what the controller holds, not what was
// picked or typed. The unlock goes out only together with the write it opens.
//
// The handlers are one-line calls:
//   CtrlSetCloseUp   -> ListChosen(name, itemIndex)
//   PIDSetCloseUp    -> PidGroupChosen(itemIndex)
//   RangeHiKeyPress  -> TypedValue(name, text) on Enter
//   ALMX1SbyPLClick, Exec8PLClick, Out1InvPLClick -> SwitchClicked(name)
//   ClearBt1Click    -> FactoryButton(name)
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "link/controller_words.h"
#include "monitor/monitor_engine.h"
#include "params/parameter_write.h"

namespace korvex::params {

class ParameterEditor {
  public:
    ParameterEditor(monitor::MonitorEngine& engine, link::ControllerWords words);

    // The words of any parameter-block reply of the selected station: the editor keeps those
    // its decisions use (KV7 unit and decimal-point setting, function bits, alarm option
    // bytes, output inverse bits).
    void TakeBlockWords(std::uint16_t startRegister, std::span<const std::uint16_t> words);
    void TakeBlockWord(std::uint16_t reg, std::uint16_t word);
    // The selection changed: the kept words belong to the old station.
    void ForgetBlockWords();
    // The selected station as the decisions see it.
    WriteContext Context() const;

    WriteDecision ListChosen(std::string_view list, int index);
    WriteDecision PidGroupChosen(int index);
    WriteDecision TypedValue(std::string_view box, std::string_view text);
    WriteDecision SwitchClicked(std::string_view panel);
    WriteDecision FactoryButton(std::string_view button);

    // The engine's WriteDone: a write the controller did not take is shown as it is now.
    void OnWriteDone(const monitor::WriteOutcome& outcome);

    // The factory buttons' confirmation (OK = true). Unset: nothing is confirmed.
    std::function<bool(std::string_view question)> Confirm;
    // A switch panel was clicked and its write requested: recolour it at once.
    std::function<void(const std::string& panel, bool bitSet)> RecolourSwitch;
    // Every write's end as the engine reports it, after the editor's own handling.
    std::function<void(const monitor::WriteOutcome&)> WriteFinished;

  private:
    enum class Source { List, Typed, Switch, Factory };
    WriteDecision Apply(WriteDecision decision, Source source);
    void ShowMessage(std::string_view text);
    int SelectedRunningSlot() const;

    monitor::MonitorEngine& m_engine;
    link::ControllerWords m_words;
    WriteContext m_block;
};

}  // namespace korvex::params
