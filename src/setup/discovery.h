// The discovery panel DetectPL of the link setup window: searches the line for controllers
// whose station address and link settings are unknown, on the main window's tester/link-setup
// port as its link-setup client (PortOwner 2). Every probe goes out through the port's router;
// the window (or korvex-cli scan) shows what this engine holds and hands it the operator's
// clicks and the router's HandleLinkSetupReply.
//
// The search: first a quick pass over every station of the range at the program's default
// settings and at the PC's current ones (when the filters allow them), then every other
// combination the filters leave open, station by station. A probe's reply window of 2 ticks
// opens when the probe has left the wire. A hit may be followed by the identification request
// to learn the model; that request is no probe and counts toward nothing.
//
// A request's reply is judged within its own window only. What came before the request left
// the wire, the adapter's copy of the request and a frame that is not its answer (a copy of an
// earlier station's reply, noise) neither count nor end the window: the search listens on
// until the window is over. The fast search closes the window earlier (Fast below). A reply still
// coming when it ends gets the time its characters take and one more window, then what came is
// judged as it stands; so on a babbling line every probe still takes its window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/clock.h"
#include "link/main_port_router.h"
#include "link/program_state.h"
#include "setup/discovery_plan.h"
#include "setup/pc_link_settings.h"

namespace korvex::setup {

struct DetectHit {
    std::uint8_t Station = 0;
    int Combination = 0;
    // The status line's settings text when the hit came.
    std::string Description;
    // The model letter (link::kModelKvl ...), kModelUnknown until identified.
    std::uint8_t Model = 0xFF;
};

// SETBt in PC mode: the dialog's radio positions of a filter choice (baud items 9600, 19200,
// 38400, 4800, 2400 are positions 2, 3, 4, 1, 0; parity 3 - item; the others item - 1). The
// station address has no place in the PC's settings.
RadioPositions PcPositionsOf(const DetectFilters& filters);

class Discovery {
  public:
    Discovery(link::ProgramState& state, link::MainPortRouter& router, link::Scheduler& scheduler);
    ~Discovery();
    Discovery(const Discovery&) = delete;
    Discovery& operator=(const Discovery&) = delete;

    // --- the operator's side -----------------------------------------------------------------
    // The panel is shown: status line, remaining-time line and grid titles prepared.
    void AutoDetectBtClick();
    // Starts the search, or abandons it while searching.
    void SetStartBtClick();
    // The panel is hidden; an open port is closed and released; searching off.
    void SetCloseBtClick();
    // Copies the hit of grid row `row` (1..28) into the filters; false when ignored.
    bool ResultTableSelectCell(int row);
    // Any filter list closed up: in PC mode SETBt goes off; RTU forces 8 data bits, 8 data bits
    // with odd or even parity 1 stop bit, 7 data bits without parity 2 stop bits.
    void AddrPreSetCloseUp();

    // --- the link's side ---------------------------------------------------------------------
    void HandleLinkSetupReply();
    // The port went away under the search.
    void PortLost(const link::PortError& error);

    // --- options -----------------------------------------------------------------------------
    // The quick pass first (default settings, then the PC's) before the full search.
    bool QuickFirst = true;
    // After each hit, ask the station for its model.
    bool IdentifyHits = true;
    // The quick pass only: the full search is left out.
    bool QuickOnly = false;
    // The fast search: a probe's window closes once the probe and the longest reply could have
    // crossed the wire plus ProgramState::FastReplyMs, instead of 2 ticks after the probe.
    bool Fast = false;
    // Opened instead of the COM number's device when set (korvex-cli --port).
    std::string DevicePath;
    // korvex-cli's wider choices: any station range instead of the address filter's, and a
    // further test each combination of the filters must pass.
    std::optional<std::pair<int, int>> Stations;
    std::function<bool(int combination)> CombinationFilter;

    // --- what the panel shows ----------------------------------------------------------------
    DetectFilters Filters;
    bool Searching() const { return m_searching; }
    bool PanelVisible = false;
    std::string StartCaption;   // "开始" or "取消"
    std::string StatusLine;     // AutoDetectLb
    std::string RemainingLine;  // TimeStamp
    bool ProgressVisible = false;
    int ProgressMax = 0;
    int ProgressPosition = 0;
    bool SetEnabled = false;  // SETBt
    // The result grid, 30 rows by 3 columns.
    std::string Cell(int row, int column) const;
    const std::vector<DetectHit>& Hits() const { return m_hits; }
    // The hit the operator chose, -1 for none.
    int SelectedHit() const { return m_selected; }

    // --- the search's numbers ----------------------------------------------------------------
    int FirstStation() const { return m_firstStation; }
    int LastStation() const { return m_lastStation; }
    int Station() const { return m_station; }
    int Combination() const { return m_c; }
    int ProbesSent() const { return m_probes; }
    int ExpectedTotal() const { return m_total; }
    // Milliseconds the probes still to come take when nobody answers them.
    double RemainingMs() const;
    // Every hit, the 29th and later ones too (they are not recorded): korvex-cli prints them all.
    int HitsFound() const { return m_hitsFound; }

    // --- events ------------------------------------------------------------------------------
    // Something the panel shows changed.
    std::function<void()> Changed;
    // A station answered a probe (`recorded` false past the 28th); with IdentifyHits the same
    // hit comes again once its identification request is over (`identified` true, the model
    // known or still kModelUnknown).
    std::function<void(const DetectHit& hit, bool recorded, bool identified)> Found;
    // The search ended (finished, abandoned, the port failed).
    std::function<void()> Ended;
    // The port could not be opened or went away: the operator's message.
    std::function<void(const std::string& message)> PortMessage;
    // The port refused a combination's settings: it is not searched.
    std::function<void(int combination)> CombinationRefused;
    // The combinations of the last search that the port refused.
    const std::vector<int>& RefusedCombinations() const { return m_refused; }

  private:
    void Start();
    void Abandon();
    void Finish(std::string status);
    void SendNextProbe();
    void SendProbe();
    void SendIdentification();
    void HandleIdentification();
    // `windowCharacters`: characters the reply window waits for beyond the request's own;
    // `replyCharacters`: the length of the reply awaited, the allowance of one still coming.
    void Send(const std::vector<std::uint8_t>& bytes, std::size_t windowCharacters,
              std::size_t replyCharacters);
    // Whether the frame the link handed over answers the request on the wire.
    bool ReplyAnswers() const;
    void TakeReply();
    void ArmWindow();
    // The ticks a window lasts once armed: 2, or none in the fast search, whose wait ran before.
    int WindowTicks() const { return Fast ? 0 : kProbeWindowTicks; }
    void CancelArm();
    bool ConfigurePort();
    void TakeUsableCombination(bool atStart);
    void UpdateRemaining();
    void Notify() {
        if (Changed) Changed();
    }

    link::ProgramState& m_state;
    link::MainPortRouter& m_router;
    link::Scheduler& m_scheduler;
    link::Scheduler::TaskId m_armTask = link::Scheduler::kNoTask;
    std::size_t m_replyCharacters = 0;
    // The window is over and a reply still coming has had its allowance.
    bool m_allowanceGiven = false;

    bool m_searching = false;
    bool m_identifying = false;
    int m_firstStation = 1;
    int m_lastStation = 247;
    int m_station = 1;
    int m_c = 0;
    int m_probes = 0;
    std::vector<int> m_refused;
    int m_total = 0;
    int m_hitsFound = 0;
    int m_selected = -1;
    // The combinations in the order they are searched, and where the search is in them.
    std::vector<int> m_plan;
    std::size_t m_planIndex = 0;
    std::string m_rtuText = "  RTU";
    std::string m_description;
    std::vector<DetectHit> m_hits;
    DetectHit m_lastHit;
    bool m_lastHitRecorded = false;
};

}  // namespace korvex::setup
