/*
 * Runs the slots and the port around the exchanges: starting, stopping and selecting stations,
 * opening and closing the line, and recording what the companions ask for. A run button flips a
 * slot's Running flag, the active slots are counted again, and the selection and menus follow from
 * that count. The first slot to start opens the port and sends the first request; a slot started
 * later joins the cycle already under way. Companion conversations are recorded here as a flag in
 * m_state plus a client pointer, and the sending code picks them up from there. Display changes
 * gather in m_display until Publish announces them.
 */
#include "monitor/monitor_engine.h"

#include "link/catalogue.h"
#include "link/link_settings.h"
#include "monitor/control_names.h"
#include "monitor/poll_table.h"
#include "monitor/status_view.h"

namespace korvex::monitor {

MonitorEngine::MonitorEngine(link::ProgramState& state, link::SerialPort& port,
                             link::Scheduler& scheduler)
    : m_programState(state), m_port(port), m_scheduler(scheduler) {
    // The handlers capture this, so the engine must not move and must take them back before it
    // dies; the destructor does that.
    m_port.OnCharactersWaiting = [this](std::span<const std::uint8_t> bytes) {
        OnCharactersWaiting(bytes);
    };
    m_port.OnTimerFired = [this](link::SerialPort::TimerHandle t) { OnTimerFired(t); };
    m_port.OnError = [this](const link::PortError& e) { OnPortError(e); };
    // DisplayChanged is still empty at this point, so the fresh display stays collected in
    // m_display until a later Publish, normally the one in FormShow.
    ResetMonitorState();
}

// Port and scheduler are held by reference and outlive the engine, so pending tasks and handlers
// that point back here go first. The handlers are emptied before the port closes, so that closing
// cannot call into an engine half destroyed.
MonitorEngine::~MonitorEngine() {
    m_scheduler.Cancel(m_gapTask);
    m_scheduler.Cancel(m_holdTask);
    m_port.OnCharactersWaiting = nullptr;
    m_port.OnTimerFired = nullptr;
    m_port.OnError = nullptr;
    CloseMonitorPort();
}

// The range check matters because Index keeps just the two low bits: a selection value outside the
// slots would otherwise read some real station's model.
std::uint8_t MonitorEngine::SelectedModel() const {
    if (m_state.SelectedSlot >= kSlotCount) return link::kModelUnknown;
    return m_stations[Index(m_state.SelectedSlot)].Status.Model;
}

// Counted afresh from the flags instead of stepped up and down, so a slot stopped twice or several
// stopped at once cannot make the number drift.
void MonitorEngine::CountActiveSlots() {
    m_state.ActiveSlotCount = 0;
    for (const auto& s : m_stations)
        if (s.Running) ++m_state.ActiveSlotCount;
}

// Without a listener the changes simply stay in m_display; nothing is cleared here.
void MonitorEngine::Publish() {
    if (m_display.HasChanges() && DisplayChanged) DisplayChanged();
}

// --- the window's events ------------------------------------------------------------------

void MonitorEngine::FormShow() {
    ResetMonitorState();
    Publish();
}

// Brings the engine back to no slot running. Addresses, the height scale and the choice of the
// counters panel survive; the port is neither opened nor closed. Companions are forgotten without
// a word, unlike in ClearTransfers(true).
void MonitorEngine::ResetMonitorState() {
    m_scheduler.Cancel(m_gapTask);
    m_gapTask = link::Scheduler::kNoTask;
    ResetStaleFrames(false);
    m_transferStartMs = -1;
    m_sameRequestFailures = 0;
    for (auto& s : m_stations) {
        s.Running = false;
        s.NeedsIdentification = false;
        s.RequestCount = 0;
        s.ErrorCount = 0;
        // 255 stands for no lamp byte read yet; ShowSelectedModel draws no lamps while it is
        // there.
        s.Status.LampByte = 255;
    }
    // Saved across the wholesale replacement of m_state, which would hide the panel. The fresh
    // state has SelectedSlot 0 although no slot runs, so SelectedValid is false because of the
    // Running flag and not because of the index.
    const bool countersShown = m_state.CountersPanelShown;
    m_state = MonitorState{};
    m_state.CountersPanelShown = countersShown;
    // Must follow the replacement above, which puts the ASCII value of 18 ticks back even on an
    // RTU line.
    m_state.TimeOutTicks = m_programState.LinkSettings.Rtu ? 2 : kAsciiTimeOutTicks;
    m_requestKind = RequestKind::None;
    m_refusedItem = {};
    m_writeAfterUnlock = false;
    m_quietNeeded = false;
    m_download = nullptr;
    m_upload = nullptr;
    m_programWriter = nullptr;
    m_programReader = nullptr;
    m_menu = nullptr;
    m_reducedPanelShown = false;
    for (const char* item : {names::Save1, names::SaveAs1, names::Download1, names::WriteAll,
                             names::Compare1, names::RampSoakProgram1})
        m_display.SetEnabled(item, false);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ResetSlotDisplay(m_display, slot);
        ShowSlotCounters(m_display, slot, m_stations[Index(slot)]);
    }
    ClearMainDisplay(m_display);
    m_state.TrendView = false;
    SetMenusEnabled(false);
    m_display.SetVisible(names::DebugPl, m_state.CountersPanelShown);
    m_display.SetVisible(names::ErrMessage, m_state.CountersPanelShown);
}

// One button both starts and stops. The order is fixed: flag, then count, then ApplySlotRunState,
// because that method recognises the first start by a count of 1 and the last stop by a count of
// 0.
void MonitorEngine::RunBt0Click(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    MonitorStation& station = m_stations[Index(slot)];
    if (station.Running) {
        station.Running = false;
        station.Status.ProgramFlag = 0;
        CountActiveSlots();
        if (slot == m_state.SelectedSlot) {
            // Done while SelectedSlot still names the stopped slot, before ApplySlotRunState hands
            // the selection on. The companions told here already find the slot not running, so a
            // new RequestParameterWrite from them is refused.
            ClearTransfers(true);
            // A KVN may have changed its protection while selected; whoever is selected next
            // starts from identification.
            if (station.Status.Model == link::kModelKvn) m_state.ReidentifySelected = true;
        }
    } else {
        station.Running = true;
        CountActiveSlots();
        station.NeedsIdentification = true;
        // The slot's lamps were reset: the first lamp byte read draws them again.
        station.Status.LampByte = 255;
    }
    ApplySlotRunState(slot);
    Publish();
}

// Expects the Running flag and ActiveSlotCount to be up to date. Two changes reach beyond the slot
// itself: the first start sets up menus, poll position and port, and the last stop takes menus and
// trend down. With the device present, the last stop leaves the port open here.
void MonitorEngine::ApplySlotRunState(int slot) {
    UpdateSlotSelection(slot);
    MonitorStation& station = m_stations[Index(slot)];
    if (station.Running) {
        if (RestartTrend) RestartTrend(slot);
        ReadAddresses();
        // A second slot (count 2) stops here: the port is in use and the running cycle must not be
        // thrown back to step 0.
        if (m_state.ActiveSlotCount != 1) return;
        SetMenusEnabled(true);
        m_display.SetChecked(names::Setting1, true);
        m_display.SetChecked(names::Record1, false);
        m_state.PollSlot = slot;
        m_state.PollStep = 0;
        station.NeedsIdentification = false;
        // Raised before anything is sent, so that a request still on the wire from the earlier
        // cycle carries an older number than the new one.
        ++m_cycleEpoch;
        // On failure StopEverySlot has already cleared this slot's Running flag and the selection,
        // so neither a request nor the trend timer may follow.
        if (!OpenMonitorPort()) return;
        // A reply still owed to a slot stopped a moment ago leads to this slot's first request.
        if (!m_state.RequestOutstanding) SendNextRequest();
        if (SetTrendTimer) SetTrendTimer(true);
    } else if (m_state.ActiveSlotCount == 0) {
        // No reply is owed while the device is away: the wait for it ends here.
        if (m_deviceReturn.Gone()) CloseMonitorPort();
        // The trend view ends with the last slot.
        if (SetTrendTimer) SetTrendTimer(false);
        m_display.SetVisible(names::DrawIme, false);
        SetMenusEnabled(false);
        m_state.ParameterPanelShown = false;
        m_state.TrendView = false;
        m_display.SetChecked(names::Setting1, false);
        m_display.SetChecked(names::Record1, false);
    }
}

// A starting slot takes the selection only when it is the sole one running; otherwise the
// operator's choice stays. A stopping slot gives the selection up if it had it, and the next
// running slot in ring order takes over.
void MonitorEngine::UpdateSlotSelection(int slot) {
    if (m_stations[Index(slot)].Running) {
        ShowSlotConnection(m_display, slot, true);
        if (m_state.ActiveSlotCount != 1) return;
        if (m_state.SelectedSlot < kSlotCount && m_state.SelectedSlot != slot)
            MarkSelectedSlot(m_display, m_state.SelectedSlot, false);
        m_state.SelectedSlot = static_cast<std::uint8_t>(slot);
        m_state.RereadParameters = true;
        ClearSelectionFlags();
        m_reducedPanelShown = false;
        MarkSelectedSlot(m_display, slot, true);
        return;
    }
    ResetSlotDisplay(m_display, slot);
    if (slot != m_state.SelectedSlot) return;
    // Set before the search, so that no slot remains selected when none of the others runs.
    m_state.SelectedSlot = kNoSlot;
    for (int k = 1; k < kSlotCount; ++k) {
        // Walks round the ring from the stopped slot. With slot 2 stopped and slots 0 and 1
        // running, k = 1 gives 3, which is skipped, and k = 2 gives 0, which is taken.
        const int next = (slot + k) % kSlotCount;
        if (!m_stations[Index(next)].Running) continue;
        // Must be set before ShowSelectedModel, which reads the station through SelectedSlot.
        m_state.SelectedSlot = static_cast<std::uint8_t>(next);
        m_state.RereadParameters = true;
        ShowSelectedModel();
        break;
    }
    ClearSelectionFlags();
    m_reducedPanelShown = false;
    HideAdjustmentItems();
    if (m_state.SelectedSlot < kSlotCount) MarkSelectedSlot(m_display, m_state.SelectedSlot, true);
}

// Drops what was asked for the station selected until now. A pending write holds a register and a
// value but no slot, so left standing it would go to the newly selected station.
void MonitorEngine::ClearSelectionFlags() {
    m_state.GuardedWrite = {};
    m_state.AdjustmentMode = false;
    m_state.ParameterWrite.Pending = false;
    // Left set, a password operation of the station before would freeze the protection
    // display and take the next write's echo as its answer.
    m_state.PasswordWrite = false;
}

// Call it after SelectedSlot has changed; with no slot selected it does nothing, since Selected()
// would mask the index onto a real station.
void MonitorEngine::ShowSelectedModel() {
    if (m_state.SelectedSlot >= kSlotCount) return;
    StationStatus& status = Selected().Status;
    ShowModelPanel(m_display, status.Model);
    // A KVN always shows one decimal.
    if (status.Model == link::kModelKvn) status.DecimalPoint = 1;
    // The face takes the lamps of the newly selected station at once: its lamp byte may not
    // change for a long while.
    if (status.LampByte != 255)
        ShowStatusLamps(m_display, status,
                        {m_state.SelectedSlot, true, m_state.AdjustmentMode, m_scaleHeight});
    if (m_parameterBlock) m_parameterBlock->ModelShown(status.Model);
}

void MonitorEngine::HideAdjustmentItems() {
    if (m_parameterBlock) m_parameterBlock->HideAdjustmentItems();
}

// The one place here where a spin edit's value becomes a station's address. All four are copied,
// so an address changed on a stopped slot takes effect when some slot next starts or a running
// slot's address changes.
void MonitorEngine::ReadAddresses() {
    for (int slot = 0; slot < kSlotCount; ++slot)
        m_stations[Index(slot)].Address = m_spinAddress[Index(slot)];
}

void MonitorEngine::SetMenusEnabled(bool enabled) {
    for (const char* menu : {names::FileMenu, names::ParameterMenu, names::ViewMenu})
        m_display.SetEnabled(menu, enabled);
}

// A click on a stopped slot or on the one already selected changes nothing, so it cannot break off
// a transfer under way.
void MonitorEngine::Adr0LbClick(int slot) {
    if (!SlotRunning(slot) || slot == m_state.SelectedSlot) return;
    m_state.ReidentifySelected = true;
    if (m_state.SelectedSlot < kSlotCount) MarkSelectedSlot(m_display, m_state.SelectedSlot, false);
    MarkSelectedSlot(m_display, slot, true);
    // The conversations belong to the station selected until now, so they end before SelectedSlot
    // moves; their owners still see the old selection when told.
    ClearTransfers(true);
    m_state.SelectedSlot = static_cast<std::uint8_t>(slot);
    ShowSelectedModel();
    m_state.RereadParameters = true;
    ClearSelectionFlags();
    m_reducedPanelShown = false;
    HideAdjustmentItems();
    Publish();
}

// Takes the Modbus station addresses 1 to 247; 0, the broadcast address, and 248 are ignored and
// the former address stays. For a stopped slot the value is just kept until it is read at a start.
void MonitorEngine::ComAddr0Change(int slot, int address) {
    if (slot < 0 || slot >= kSlotCount || address < 1 || address > 247) return;
    m_spinAddress[Index(slot)] = address;
    MonitorStation& station = m_stations[Index(slot)];
    if (!station.Running) return;
    // Another address can mean another controller model, so what was learned about the old one no
    // longer holds.
    station.NeedsIdentification = true;
    ReadAddresses();
    if (slot == m_state.SelectedSlot) {
        if (RestartTrend) RestartTrend(slot);
        ClearSelectionFlags();
        HideAdjustmentItems();
    }
    Publish();
}

bool MonitorEngine::Close2Click() {
    // While the device is away no request is outstanding, so the window then closes at once
    // instead of waiting for a reply that cannot come.
    if (m_state.RequestOutstanding) {
        m_state.CloseRequested = true;
        return false;
    }
    FormClose();
    return true;
}

void MonitorEngine::EndNow() {
    // Stopped first: a transfer's owner says the station stopped, not that another was chosen.
    StopEverySlot();
    ClearTransfers(true);
    // A close still waiting for its reply is dropped: FormClose does the work now, and CloseWindow
    // is not called on this path.
    m_state.CloseRequested = false;
    FormClose();
}

// The end of a close that Close2Click put off. The port is already shut when CloseWindow runs, and
// the cleared flag keeps the close from coming due twice.
void MonitorEngine::CloseNow() {
    m_state.CloseRequested = false;
    FormClose();
    if (CloseWindow) CloseWindow();
}

// Shuts the port and the views but leaves the Running flags and conversations alone: EndNow ends
// them beforehand, and FormShow resets them when the window is shown again.
void MonitorEngine::FormClose() {
    if (SetTrendTimer) SetTrendTimer(false);
    m_display.SetVisible(names::DrawIme, false);
    SetMenusEnabled(false);
    m_display.SetChecked(names::Setting1, false);
    m_display.SetChecked(names::Record1, false);
    m_state.ParameterPanelShown = false;
    m_state.TrendView = false;
    CloseMonitorPort();
    Publish();
}

// The KVN's password group "TC密码功能" of the parameter panel.
constexpr const char* kPasswordGroup = "SecurityPL";

// Counterpart of RECORD1Click: the two views exclude each other, so each handler sets both flags
// and both menu marks. The password group shows for a KVN outside adjustment mode.
void MonitorEngine::SETTING1Click() {
    m_state.TrendView = false;
    m_state.ParameterPanelShown = true;
    m_display.SetVisible(names::ParaPl, true);
    m_display.SetVisible(names::DrawIme, false);
    m_display.SetVisible(kPasswordGroup,
                         SelectedModel() == link::kModelKvn && !m_state.AdjustmentMode);
    m_display.SetChecked(names::Setting1, true);
    m_display.SetChecked(names::Record1, false);
    Publish();
}

void MonitorEngine::RECORD1Click() {
    m_state.TrendView = true;
    m_state.ParameterPanelShown = false;
    m_display.SetVisible(names::ParaPl, false);
    m_display.SetVisible(kPasswordGroup, false);
    m_display.SetVisible(names::DrawIme, true);
    m_display.SetChecked(names::Record1, true);
    m_display.SetChecked(names::Setting1, false);
    Publish();
}

// A stopped slot yields an empty entry instead of 0, which keeps it apart from a station that
// really measures 0.
std::array<std::optional<std::uint16_t>, kSlotCount> MonitorEngine::TrendSamples() const {
    std::array<std::optional<std::uint16_t>, kSlotCount> pv{};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const MonitorStation& s = m_stations[Index(slot)];
        if (s.Running) pv[Index(slot)] = static_cast<std::uint16_t>(s.Status.PvRaw);
    }
    return pv;
}

void MonitorEngine::ClrBt0MouseDown(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    MonitorStation& station = m_stations[Index(slot)];
    station.RequestCount = 0;
    station.ErrorCount = 0;
    ShowSlotCounters(m_display, slot, station);
    bool allClear = true;
    for (const auto& s : m_stations) allClear = allClear && s.ErrorCount == 0;
    // The message line is shared by the slots, so it turns to normal only once no slot has errors
    // left: clearing slot 0 while slot 2 still counts 5 leaves the message as it is.
    if (allClear) {
        m_display.SetColour(names::ErrMessage, Colour::Green);
        m_display.SetText(names::ErrMessage, link::msg::AllNormal);
    }
    Publish();
}

// Zero and negative heights are ignored and the last good one stays. Nothing is redrawn here; the
// value counts from the next time lamps are drawn.
void MonitorEngine::SetScaleHeight(int height) {
    if (height > 0) m_scaleHeight = height;
}

void MonitorEngine::SetCountersPanelVisible(bool visible) {
    m_state.CountersPanelShown = visible;
    m_display.SetVisible(names::DebugPl, visible);
    m_display.SetVisible(names::ErrMessage, visible);
    Publish();
}

void MonitorEngine::SetAdjustmentMode(bool on) {
    m_state.AdjustmentMode = on;
    if (on)
        m_state.RereadParameters = true;
    else
        HideAdjustmentItems();
}

// --- companions ---------------------------------------------------------------------------

bool MonitorEngine::RequestParameterWrite(std::uint16_t reg, std::uint16_t value, bool guarded) {
    // Only records the wish; the sending code takes it up later. An unguarded request does not
    // withdraw an unlock word that is already pending.
    if (!SelectedValid()) return false;
    m_state.ParameterWrite = {true, reg, value};
    if (guarded) m_state.GuardedWrite.Pending = true;
    return true;
}

void MonitorEngine::RequestGuardedWrite() {
    if (SelectedValid()) m_state.GuardedWrite.Pending = true;
}

void MonitorEngine::StartParameterUpload(UploadSink& sink, std::uint16_t firstRegister,
                                         bool guardFirst, int items) {
    StartTransferClock(items);
    // An upload it replaces is told so: it would wait for words that never come.
    UploadSink* replaced = m_state.UploadRequested || m_state.UploadInProgress ? m_upload : nullptr;
    m_upload = &sink;
    m_state.UploadRegister = firstRegister;
    m_state.UploadRequested = true;
    if (guardFirst) m_state.GuardedWrite.Pending = true;
    // Told last, when the new upload is fully recorded. The same sink starting again replaces
    // nobody and hears nothing.
    if (replaced && replaced != &sink) replaced->UploadAbandoned();
}

void MonitorEngine::EndParameterUpload() {
    m_state.UploadRequested = false;
    m_state.UploadInProgress = false;
    m_upload = nullptr;
}

// The engine keeps a plain pointer and does not own the source, which must therefore live until
// EndBulkDownload or ClearTransfers lets go of it.
void MonitorEngine::StartBulkDownload(DownloadSource& source, bool broadcast, int items) {
    StartTransferClock(items);
    // Refusals from an earlier transfer must not count against this one. The limit is more than 3
    // of the same write, so a count left at 2 would end the transfer after two further refusals
    // instead of four.
    m_refusedItem = {};
    m_state.WriteExceptions = 0;
    m_download = &source;
    m_state.BulkDownload = true;
    m_state.Broadcast = broadcast;
}

void MonitorEngine::EndBulkDownload() {
    m_state.BulkDownload = false;
    m_state.Broadcast = false;
    m_download = nullptr;
    // The download may have changed the station's registers, so the parameter values read before
    // it are out of date.
    m_state.RereadParameters = true;
}

void MonitorEngine::StartProgramDownload(ProgramWriter& writer, int items) {
    StartTransferClock(items);
    m_refusedItem = {};
    m_state.WriteExceptions = 0;
    m_programWriter = &writer;
    m_state.ProgramDownloadInProgress = true;
}

void MonitorEngine::EndProgramDownload() {
    m_state.ProgramDownloadInProgress = false;
    m_programWriter = nullptr;
}

void MonitorEngine::StartProgramUpload(ProgramReader& reader, std::uint16_t firstRegister,
                                       int items) {
    StartTransferClock(items);
    m_programReader = &reader;
    m_state.ProgramUploadRegister = firstRegister;
    m_state.ProgramUploadRequested = true;
}

// Called by the owner when it is finished, so unlike ClearTransfers it tells nobody.
void MonitorEngine::EndProgramUpload() {
    m_state.ProgramUploadRequested = false;
    m_state.ProgramUploadInProgress = false;
    m_programReader = nullptr;
}

void MonitorEngine::StartMenuSequence(MenuClient& client, int items) {
    StartTransferClock(items);
    m_refusedItem = {};
    m_state.WriteExceptions = 0;
    m_menu = &client;
    m_state.MenuSequence = true;
}

void MonitorEngine::EndMenuSequence() {
    m_state.MenuSequence = false;
    m_menu = nullptr;
}

// Every conversation of the selected station ends: it failed, or the station went away.
void MonitorEngine::ClearTransfers(bool notify) {
    // Works in three steps: copy who was active, clear every flag and pointer, then tell the
    // owners. Cleared first, the state is already idle when a callback runs, and a conversation
    // that a callback starts is not wiped afterwards.
    DownloadSource* download = m_download;
    UploadSink* upload = m_upload;
    ProgramWriter* writer = m_programWriter;
    ProgramReader* reader = m_programReader;
    MenuClient* menu = m_menu;
    const bool wasDownloading = m_state.BulkDownload;
    const bool wasUploading = m_state.UploadRequested || m_state.UploadInProgress;
    const bool wasWritingProgram = m_state.ProgramDownloadInProgress;
    const bool wasReadingProgram =
        m_state.ProgramUploadRequested || m_state.ProgramUploadInProgress;
    const bool wasMenu = m_state.MenuSequence;
    m_state.BulkDownload = m_state.Broadcast = false;
    m_state.UploadRequested = m_state.UploadInProgress = false;
    m_state.ProgramDownloadInProgress = false;
    m_state.ProgramUploadRequested = m_state.ProgramUploadInProgress = false;
    m_state.MenuSequence = false;
    m_download = nullptr;
    m_upload = nullptr;
    m_programWriter = nullptr;
    m_programReader = nullptr;
    m_menu = nullptr;
    m_refusedItem = {};
    m_state.WriteExceptions = 0;
    if (!notify) return;
    // The flag is asked as well as the pointer, so a client hears of an end only if its
    // conversation was really requested or under way.
    if (wasDownloading && download) download->DownloadAbandoned();
    if (wasUploading && upload) upload->UploadAbandoned();
    if (wasWritingProgram && writer) writer->ProgramDownloadAbandoned();
    if (wasReadingProgram && reader) reader->ProgramUploadAbandoned();
    if (wasMenu && menu) menu->MenuAbandoned();
}

// --- the port ------------------------------------------------------------------------------

void MonitorEngine::StopEverySlot() {
    // Leaves port and conversations untouched; the caller deals with those. The count is taken
    // once, after the loop has cleared the flags.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!m_stations[Index(slot)].Running) continue;
        m_stations[Index(slot)].Running = false;
        ResetSlotDisplay(m_display, slot);
    }
    CountActiveSlots();
    m_state.SelectedSlot = kNoSlot;
    SetMenusEnabled(false);
}

void MonitorEngine::ShowPortFailure(const link::PortError& error) {
    m_display.SetText(names::ErrMessage, error.Message);
    m_display.SetColour(names::ErrMessage, Colour::Red);
    if (PortFailed) PortFailed(error);
}

bool MonitorEngine::OpenMonitorPort() {
    // An open port is used as it is: link settings changed meanwhile take effect at the next
    // opening.
    if (m_port.IsOpen()) return true;
    link::ApplyLinkSettings(m_programState.LinkSettings, m_port);
    if (DevicePathOverride) {
        // Only the device path is exchanged; speed and the other settings just applied are kept.
        link::PortSettings s = m_port.Settings();
        s.DevicePath = *DevicePathOverride;
        m_port.Configure(s);
    }
    link::PortError error;
    if (!m_port.Open(&error)) {
        // Nothing can be sent: the start is taken back, the slot shows as not linked.
        StopEverySlot();
        ShowPortFailure(error);
        return false;
    }
    m_programState.PortOwner = link::owner::Monitor;
    // The timer handle outlives a close, which merely disarms it, so reopening does not add
    // another timer.
    if (m_timer == link::SerialPort::kNoTimer) m_timer = m_port.AddTimer();
    return true;
}

// May be called whatever the port's condition. Everything up to the IsOpen check also has to run
// when the port is already closed, because tasks, flags and ownership can be left over from it.
void MonitorEngine::CloseMonitorPort() {
    m_scheduler.Cancel(m_gapTask);
    m_gapTask = link::Scheduler::kNoTask;
    ResetStaleFrames(false);
    m_state.RequestOutstanding = false;
    // A device still away is given up with the port: no retry is left behind.
    const bool waited = m_deviceReturn.Gone();
    m_deviceReturn.End();
    if (waited) m_display.SetVisible(names::ErrMessage, m_state.CountersPanelShown);
    // Also when the port closed itself as its device went.
    if (m_programState.PortOwner == link::owner::Monitor)
        m_programState.PortOwner = link::owner::None;
    if (!m_port.IsOpen()) return;
    // Disarmed first, so that no time-out fires for a request that was just given up.
    if (m_timer != link::SerialPort::kNoTimer) m_port.DisarmTimer(m_timer);
    m_port.Close();
}

// Clears what the lost request left, then picks one of three ends. A requested close comes first,
// even with slots running; with no slot running the port is given up; otherwise the slots wait for
// the device.
void MonitorEngine::OnPortError(const link::PortError& error) {
    // The port has closed itself; the request on the line can have no answer.
    m_scheduler.Cancel(m_gapTask);
    // The deferred write cancelled above would have gone out on a closed port.
    m_gapTask = link::Scheduler::kNoTask;
    ResetStaleFrames(false);
    m_state.RequestOutstanding = false;
    if (m_state.CloseRequested) {
        // The window was only waiting for that answer.
        CloseNow();
    } else if (m_state.ActiveSlotCount == 0) {
        // The last slot stopped a moment ago: nothing to wait for.
        ClearMainDisplay(m_display);
        // The port is closed already, but this still gives back its ownership.
        CloseMonitorPort();
    } else {
        WaitForDevice(error);
    }
    Publish();
}

}  // namespace korvex::monitor
