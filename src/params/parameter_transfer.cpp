// The bulk transfers of the monitor's "参数" menu: upload into a scratch image that replaces the
// window's image only when complete, download item by item (the guard before the items that
// need it), broadcast, and the read-back that turns a download into a verify report.
#include "params/parameter_transfer.h"

#include <cstdio>

#include "link/register_map.h"
#include "link/tr.h"
#include "monitor/control_names.h"
#include "monitor/monitor_engine.h"
#include "params/parameter_panel.h"
#include "params/transfer_texts.h"

namespace korvex::params {

namespace names = monitor::names;
namespace tt = transfer_text;

namespace {

// Progress runs in thousandths and is computed in integers, so the count is multiplied before it
// is divided: 64 of 256 bytes gives 64 * 1000 / 256 = 250, while dividing first would give 0 until
// the end.
constexpr int kPermille = 1000;
// Reads of an image port after which an image that is still not whole is given up: each lost
// reply costs one read more than the 256.
constexpr int kMaxImagePortReads = 4 * kImageBodyBytes;

// Four digits, padded with zeros: 0x1120 becomes "0x1120" and 5 becomes "0x0005". A 16-bit value
// needs seven characters with the terminator, so the buffer of eight holds it.
std::string Hex4(std::uint16_t v) {
    char s[8];
    std::snprintf(s, sizeof s, "0x%04X", v);
    return s;
}

}  // namespace

// The engine is held by reference and must outlive this object, since the destructor still calls
// it while a transfer runs.
ParameterTransfer::ParameterTransfer(monitor::MonitorEngine& engine, const ParameterPanel* panel)
    : m_engine(engine), m_panel(panel) {}

ParameterTransfer::~ParameterTransfer() {
    // The engine must not call back into a client that is gone.
    if (m_phase == Phase::Download || m_phase == Phase::Broadcast) m_engine.EndBulkDownload();
    // Upload, read-back and comparison all run as one kind of engine upload, so the same call ends
    // each of them.
    if (m_phase == Phase::Upload || m_phase == Phase::ReadBack || m_phase == Phase::Compare)
        m_engine.EndParameterUpload();
}

// A slot number out of range returns the defaults, with Model 0xFF, so the slot is checked before
// the engine is asked for its status.
TransferStation ParameterTransfer::SelectedStation() const {
    TransferStation station;
    const int slot = m_engine.State().SelectedSlot;
    if (slot >= monitor::kSlotCount) return station;
    const monitor::StationStatus& s = m_engine.Station(slot).Status;
    station.Model = s.Model;
    station.FirmwareVersion = s.FirmwareVersion;
    station.OptionWord = s.OptionWord;
    // The SV mode comes from the panel's single image, which is not kept by slot, while the
    // hardware options are looked up for the slot itself.
    if (m_panel) {
        station.SvMode = m_panel->Image().SvMode;
        station.HardwareOptions = m_panel->SlotWords(slot).HardwareOptions;
    }
    return station;
}

namespace {

// The range check has to come first: with no valid slot selected, Station(slot) is not reached and
// the answer is false.
bool SelectedRunning(const monitor::MonitorEngine& engine) {
    const int slot = engine.State().SelectedSlot;
    return slot < monitor::kSlotCount && engine.Station(slot).Running;
}

}  // namespace

// --- upload ----------------------------------------------------------------------------------

void ParameterTransfer::UPLOAD1Click() {
    // One transfer runs at a time, because all of them share m_phase, m_station, m_slot and the
    // engine's exchange.
    if (Busy() || !SelectedRunning(m_engine)) return;
    const TransferStation station = SelectedStation();
    if (DownloadItemTotal(station.Model) == 0) return;  // not identified yet
    // Even reading a KVL needs the write permission (OptionWord 1). It is also the one model for
    // which StartUpload asks the engine for the guard first.
    if (station.Model == link::kModelKvl && station.OptionWord != 1) {
        Message(tt::WritePermissionFirst, "");
        return;
    }
    // Must be set before StartUpload, which picks the first register and the expected length from
    // m_station.
    m_station = station;
    StartUpload(Phase::Upload, std::string(tt::UploadLabel));
}

void ParameterTransfer::CompareClick() {
    if (Busy() || !SelectedRunning(m_engine)) return;
    if (!m_hasImage) {
        Message(tt::NoImageYet, "");
        return;
    }
    const TransferStation station = SelectedStation();
    if (DownloadItemTotal(station.Model) == 0) return;
    if (station.Model == link::kModelKvl && station.OptionWord != 1) {
        Message(tt::WritePermissionFirst, "");
        return;
    }
    m_station = station;
    // A refusal left from an earlier download would otherwise mark items of this comparison as
    // refused or not written.
    m_refusedIndex = -1;
    m_abandonText.clear();
    m_written = m_image;
    StartUpload(Phase::Compare, std::string(tt::CompareLabel));
}

// Common start of upload, read-back and comparison; they differ only in what UploadComplete and
// AbandonUpload do at the end. The caller has already set m_station and made sure that the
// selected slot is valid. Slot and address are remembered here for the report, as the selection
// may change later.
void ParameterTransfer::StartUpload(Phase phase, const std::string& label) {
    m_phase = phase;
    m_slot = m_engine.State().SelectedSlot;
    m_address = m_engine.Station(m_slot).Address;
    m_words = 0;
    m_received.reset();
    m_scratch.Clear();
    ShowProgress(label);
    // The KV7 start register is the default; the branches below replace it with an image port for
    // the other models, the KVL having a port of its own.
    std::uint16_t first = link::reg::kv7::ImageBlock.Start;
    bool guardFirst = false;
    if (m_station.Model == link::kModelKvl) {
        first = link::reg::kvl::ParameterImagePort;
        guardFirst = true;
    } else if (m_station.Model != link::kModelKv7) {
        first = link::reg::shared::ParameterImagePort;
    }
    // The length is counted in words for a KV7, whose registers are read one after another, and in
    // bytes for an image port, which hands out one byte with its index per reply.
    const bool kv7 = m_station.Model == link::kModelKv7;
    m_engine.StartParameterUpload(*this, first, guardFirst,
                                  kv7 ? kKv7ImageWordCount : kImageBodyBytes);
}

void ParameterTransfer::StoreUploadWord(monitor::MonitorEngine& engine, std::uint16_t word) {
    // A word that arrives outside the three reading phases is dropped, so it cannot touch the
    // scratch image.
    if (m_phase != Phase::Upload && m_phase != Phase::ReadBack && m_phase != Phase::Compare) return;
    const bool kv7 = m_station.Model == link::kModelKv7;
    ++m_words;
    int have = m_words;
    if (kv7) {
        // m_words is already raised, so the first word (m_words 1) goes to index 0.
        m_scratch.SetKv7Word(m_words - 1, word);
    } else {
        // The port hands out its bytes in turn and moves on also when a reply is lost on the
        // way: the image is whole when every index has come, not after 256 replies.
        m_scratch.Bytes[word >> 8] = static_cast<std::uint8_t>(word & 0xFF);
        // The high byte is the index and the low byte the value: 0x1A2B puts 0x2B at index 0x1A. A
        // repeated index sets the same bit again and does not raise the count.
        m_received.set(word >> 8);
        have = static_cast<int>(m_received.count());
    }
    const int total = kv7 ? kKv7ImageWordCount : kImageBodyBytes;
    // Tested before the read limit, so an image whose last missing byte comes with the very last
    // permitted read still completes.
    if (have >= total) {
        UploadComplete();
        return;
    }
    if (m_words >= kMaxImagePortReads) {
        // A port that keeps handing out the same bytes never completes the image.
        engine.EndParameterUpload();
        // AbandonUpload only settles this object's state and messages; the engine is still reading
        // at this point and had to be stopped separately.
        AbandonUpload(std::string(tt::ImageIncomplete));
        return;
    }
    // Uses the distinct bytes received, not the replies, so repeated indexes do not move the bar:
    // 128 different bytes of 256 show 500 however many reads they took.
    SetProgress(have * kPermille / total);
    // An image port moves on by itself; the KV7 words are read register by register.
    if (kv7) engine.SetUploadRegister(Kv7ImageRegister(m_words));
}

// A KV7's words name no register: after stale frames they are all read again.
void ParameterTransfer::RestartReads(monitor::MonitorEngine& engine) {
    if (m_phase != Phase::Upload && m_phase != Phase::ReadBack && m_phase != Phase::Compare) return;
    // Words from an image port carry their own index, so stale or repeated ones cannot shift the
    // others and nothing has to start over.
    if (m_station.Model != link::kModelKv7) return;
    m_words = 0;
    m_scratch.Clear();
    SetProgress(0);
    engine.SetUploadRegister(Kv7ImageRegister(0));
}

void ParameterTransfer::UploadComplete() {
    m_engine.EndParameterUpload();
    // The seal records the model and firmware version of the station that was read, and must
    // precede the copy into m_image and the version tag in the message.
    m_scratch.Seal(m_station.Model, m_station.FirmwareVersion);
    HideProgress();
    if (m_phase == Phase::Upload) {
        // Idle is set before the message and the Ended call, so that their handlers find Busy()
        // false and may start the next transfer.
        m_phase = Phase::Idle;
        m_image = m_scratch;
        m_hasImage = true;
        EnableImageItems(true);
        Message(text::TrArg(tt::UploadDoneFor, {ComposeVersionTag(m_image)}),
                tt::UploadDoneCaption);
        End(TransferEnd::UploadDone);
        return;
    }
    // A read-back or comparison leaves m_image alone: the scratch image serves only as the
    // station's side of the report.
    FinishReport(&m_scratch, m_refusedIndex);
}

void ParameterTransfer::UploadAbandoned() {
    std::string why = m_engine.LastFailureText();
    // With no failure text from the engine, the cause is told from the station's state: still
    // running means that the selection moved, otherwise the station has gone.
    if (why.empty()) why = SelectedRunning(m_engine) ? tt::SelectionChanged : tt::StationGone;
    AbandonUpload(why);
}

// Reached from the engine through UploadAbandoned and from StoreUploadWord at the read limit. A
// plain upload ends with a message; a read-back or comparison still delivers a report, only
// without the station's values.
void ParameterTransfer::AbandonUpload(const std::string& why) {
    const Phase phase = m_phase;
    if (phase != Phase::Upload && phase != Phase::ReadBack && phase != Phase::Compare) return;
    HideProgress();
    if (phase == Phase::Upload) {
        // The image and the menu items stay as they were.
        m_phase = Phase::Idle;
        Message(text::TrArg(tt::UploadAbandonedBecause, {text::Tr(why)}), "");
        End(TransferEnd::UploadAbandoned);
        return;
    }
    // The operator (or the line) broke the read-back off: no further station is read.
    m_verifySlots.clear();
    FinishReport(nullptr, m_refusedIndex);
}

// --- download --------------------------------------------------------------------------------

void ParameterTransfer::DOWNLOAD1Click(bool broadcast) {
    if (Busy() || !SelectedRunning(m_engine)) return;
    if (!m_hasImage) {
        Message(tt::NoImageYet, "");
        return;
    }
    TransferStation station = SelectedStation();
    if (DownloadItemTotal(station.Model) == 0) return;
    // The KVN is the one model written without checking the permission word; the others need
    // OptionWord 1.
    if (station.Model != link::kModelKvn && station.OptionWord != 1) {
        Message(tt::WritePermissionFirst, "");
        return;
    }
    if (broadcast) {
        // A broadcast asks this one question in place of the model and SV mode checks below, which
        // concern a single station.
        if (!Ask(tt::BroadcastConfirm, tt::ModelCheckCaption)) return;
    } else if (station.Model == link::kModelKv7) {
        if (m_image.ModelLetter() != link::kModelKv7 &&
            !Ask(tt::ModelMismatch, tt::ModelCheckCaption))
            return;
        // A KV7 takes a download only in SV mode 0 or 1; in a higher mode the operator is told to
        // change it first.
        if (station.SvMode > 1) {
            Message(tt::Kv7SvModeFirst, "");
            return;
        }
    } else if (m_image.ModelLetter() != station.Model &&
               !Ask(tt::ModelMismatch, tt::ModelCheckCaption)) {
        return;
    }
    // The question took its time: the line went on meanwhile.
    if (Busy() || !SelectedRunning(m_engine)) return;
    station = SelectedStation();
    if (DownloadItemTotal(station.Model) == 0) return;
    m_station = station;
    m_slot = m_engine.State().SelectedSlot;
    m_address = m_engine.Station(m_slot).Address;
    m_counter = 0;
    m_refusedIndex = -1;
    m_abandonText.clear();
    m_written = m_image;
    // Set before StartBulkDownload, because PrepareDownloadItem and AdvanceDownload ignore calls
    // in any other phase.
    m_phase = broadcast ? Phase::Broadcast : Phase::Download;
    ShowProgress(std::string(broadcast ? tt::BroadcastLabel : tt::DownloadLabel));
    m_engine.StartBulkDownload(*this, broadcast, DownloadItemTotal(m_station.Model));
}

// The engine calls this when it is ready for a write. The call requests one exchange, either the
// guard or the item itself, or finishes the download when no item is left to send.
void ParameterTransfer::PrepareDownloadItem(monitor::MonitorEngine& engine) {
    if (m_phase != Phase::Download && m_phase != Phase::Broadcast) return;
    const std::optional<DownloadItem> item = NextDownloadItem(m_written, m_station, m_counter);
    if (!item) {
        FinishDownload();
        return;
    }
    // Moves the counter past items that are not sent: if it stood at 5 and items 5 and 6 are
    // passed over, it becomes 7. DownloadAbandoned relies on it to name the item that was under
    // way.
    m_counter = item->Index;
    // A guarded item goes out after the guard's echo (a broadcast: after its time-out).
    if (item->Guarded && !engine.State().GuardedWrite.Acknowledged) {
        // The counter stays on this item, so the next call finds the same one again and writes it
        // once the guard counts as acknowledged.
        engine.RequestGuardedWrite();
        return;
    }
    engine.RequestParameterWrite(item->Register, item->Value);
}

void ParameterTransfer::AdvanceDownload(monitor::MonitorEngine& engine) {
    (void)engine;
    if (m_phase != Phase::Download && m_phase != Phase::Broadcast) return;
    const int total = DownloadItemTotal(m_station.Model);
    // Looks ahead for the next item that is really sent, so passed-over items at the end of the
    // table finish the download at once. On a KVL (21 items) after item 20 there is none, and the
    // counter becomes 21.
    const std::optional<DownloadItem> next = NextDownloadItem(m_written, m_station, m_counter + 1);
    m_counter = next ? next->Index : total;
    if (m_counter >= total) {
        FinishDownload();
        return;
    }
    SetProgress(m_counter * kPermille / total);
}

void ParameterTransfer::FinishDownload() {
    const bool broadcast = m_phase == Phase::Broadcast;
    m_counter = DownloadItemTotal(m_station.Model);
    // The bulk download has to be closed before the read-back further down starts an upload on the
    // same engine.
    m_engine.EndBulkDownload();
    m_engine.RequestParameterReread();
    HideProgress();
    if (broadcast) {
        m_phase = Phase::Idle;
        End(TransferEnd::BroadcastDone);
        return;
    }
    // The phase goes straight from Download to ReadBack without passing Idle, so Busy() stays true
    // and Ended is called only after the report.
    if (VerifyAfterDownload && SelectedRunning(m_engine)) {
        StartUpload(Phase::ReadBack, std::string(tt::VerifyLabel));
        return;
    }
    m_phase = Phase::Idle;
    End(TransferEnd::DownloadDone);
}

void ParameterTransfer::DownloadAbandoned() {
    const Phase phase = m_phase;
    if (phase != Phase::Download && phase != Phase::Broadcast) return;
    HideProgress();
    const link::ExchangeResult result = m_engine.State().ExchangeResult;
    // An exception reply or a wrong echo means that the controller answered and did not take the
    // item. Other failures, such as a lost station, say nothing about the item and leave
    // m_refusedIndex at -1.
    const bool refused = result == link::ExchangeResult::ExceptionReply ||
                         result == link::ExchangeResult::EchoMismatch;
    std::string why = m_engine.LastFailureText();
    if (why.empty()) why = SelectedRunning(m_engine) ? tt::SelectionChanged : tt::StationGone;
    const std::string counter = std::to_string(m_counter);
    // Empty when the counter lies beyond the table; the message then names the counter alone,
    // without register and caption.
    const auto item = DownloadItemAt(m_written, m_station, m_counter);
    const std::string text =
        item ? text::TrArg(tt::DownloadAbandonedAtItem,
                           {counter, Hex4(item->Register),
                            DownloadItemCaption(m_station.Model, *item), text::Tr(why)})
             : text::TrArg(tt::DownloadAbandonedAt, {counter, text::Tr(why)});
    m_abandonText = text;
    m_refusedIndex = refused ? m_counter : -1;
    Message(text, tt::DownloadAbandonedCaption);
    if (phase == Phase::Download && VerifyAfterDownload) {
        // What the station holds now, beside what was refused and what never went.
        if (refused && SelectedRunning(m_engine) && m_engine.State().SelectedSlot == m_slot) {
            StartUpload(Phase::ReadBack, std::string(tt::VerifyLabel));
            return;
        }
        // Without a read-back the report still goes out, with a null station image and the refused
        // item if there was one.
        FinishReport(nullptr, m_refusedIndex);
        return;
    }
    m_phase = Phase::Idle;
    End(TransferEnd::DownloadAbandoned);
}

// --- reports ---------------------------------------------------------------------------------

void ParameterTransfer::FinishReport(const ParameterFileImage* stationImage, int refusedIndex) {
    // Read before the phase is reset, since it is the only mark that tells a comparison from a
    // download's read-back.
    const bool compare = m_phase == Phase::Compare;
    m_phase = Phase::Idle;
    HideProgress();
    TransferReport report = CompareWithStation(m_written, stationImage, m_station, refusedIndex);
    report.Compare = compare;
    report.Slot = m_slot;
    report.Address = m_address;
    report.Abandoned = m_abandonText;
    if (ReportReady) ReportReady(report);
    End(TransferEnd::ReportDone);
    // The handler of Ended may have started a new transfer; selecting the next slot now would
    // disturb it.
    if (!Busy()) NextVerifySlot();
}

void ParameterTransfer::VerifySlots(std::vector<int> slots) {
    if (Busy() || !m_hasImage) return;
    // Taken once for the whole list, so every slot is checked against the same image even if
    // another file is opened between two reports.
    m_written = m_image;
    m_verifySlots = std::move(slots);
    NextVerifySlot();
}

void ParameterTransfer::NextVerifySlot() {
    while (!m_verifySlots.empty()) {
        const int slot = m_verifySlots.front();
        // Removed before the checks, so a slot that is skipped cannot come round again and keep
        // the loop from ending.
        m_verifySlots.erase(m_verifySlots.begin());
        if (slot < 0 || slot >= monitor::kSlotCount || !m_engine.Station(slot).Running) continue;
        m_engine.Adr0LbClick(slot);
        // The click may not have changed the selection. StartUpload reads whichever slot is
        // selected, so going on would report another station under this turn.
        if (m_engine.State().SelectedSlot != slot) continue;
        const TransferStation station = SelectedStation();
        if (DownloadItemTotal(station.Model) == 0) continue;
        m_station = station;
        m_refusedIndex = -1;
        m_abandonText.clear();
        // Starts one slot and returns. FinishReport calls this method again after the report,
        // which is how the rest of the list is worked through.
        StartUpload(Phase::ReadBack, std::string(tt::VerifyLabel));
        return;
    }
}

// --- files -----------------------------------------------------------------------------------

FileOpenResult ParameterTransfer::OpenFile(const std::string& path) {
    // The file is read directly into m_image. A running transfer is not affected, since it works
    // from m_written or m_scratch.
    const FileOpenResult result = ReadParameterFile(path, m_image);
    switch (result) {
        case FileOpenResult::Good:
            m_hasImage = true;
            EnableImageItems(true);
            Message(text::TrArg(tt::ReadDoneFor, {ComposeVersionTag(m_image)}), tt::DoneCaption);
            break;
        case FileOpenResult::CannotOpen:
            Message(tt::CannotOpen, tt::FileErrorCaption);
            break;
        case FileOpenResult::WrongLength:
            Message(tt::WrongLength, tt::FileErrorCaption);
            break;
        case FileOpenResult::CannotRead:
            Message(tt::CannotRead, tt::MemoryErrorCaption);
            break;
        case FileOpenResult::BadChecksum:
            // The image was cleared: nothing is left to save or download.
            m_hasImage = false;
            EnableImageItems(false);
            Message(tt::WrongLength, tt::FileErrorCaption);
            break;
    }
    return result;
}

bool ParameterTransfer::SaveAs(const std::string& path) {
    if (!WriteParameterFile(path, m_image)) {
        Message(tt::SaveFailed, "");
        return false;
    }
    // Remembered only after a successful write, so a failed attempt leaves Save pointing at the
    // earlier file. It also comes before EnableImageItems, which asks FileKnown().
    m_fileName = path;
    EnableImageItems(m_hasImage);
    m_engine.Display().SetEnabled(names::Save1, true);
    Publish();
    Message(text::TrArg(tt::SaveDoneFor, {ComposeVersionTag(m_image)}), tt::DoneCaption);
    return true;
}

bool ParameterTransfer::Save() {
    if (!FileKnown()) return false;
    return SaveAs(m_fileName);
}

// --- what the window shows -------------------------------------------------------------------

void ParameterTransfer::ShowProgress(const std::string& label) {
    monitor::DisplayData& d = m_engine.Display();
    d.SetText(names::ProgressLb, label);
    d.SetVisible(names::ProgressLb, true);
    // Starts the bar at 0 before it is shown, on the scale of 0 to 1000 that SetProgress uses.
    d.SetValue(names::ProgressBar, 0);
    d.SetVisible(names::ProgressBar, true);
    Publish();
}

void ParameterTransfer::SetProgress(int permille) {
    m_engine.Display().SetValue(names::ProgressBar, permille);
    Publish();
}

void ParameterTransfer::HideProgress() {
    monitor::DisplayData& d = m_engine.Display();
    d.SetVisible(names::ProgressLb, false);
    d.SetVisible(names::ProgressBar, false);
    d.SetValue(names::ProgressBar, 0);
    Publish();
}

void ParameterTransfer::EnableImageItems(bool enabled) {
    monitor::DisplayData& d = m_engine.Display();
    // Saving without a dialog also needs a known file name; the other items depend on the image
    // alone.
    d.SetEnabled(names::Save1, enabled && FileKnown());
    for (const char* name : {names::SaveAs1, names::Download1, names::WriteAll, names::Compare1})
        d.SetEnabled(name, enabled);
    Publish();
}

void ParameterTransfer::Publish() {
    // Tells the window only when the display holds changes and a handler is set, so callers may
    // publish after every step.
    if (m_engine.Display().HasChanges() && m_engine.DisplayChanged) m_engine.DisplayChanged();
}

void ParameterTransfer::Message(std::string_view text, std::string_view caption) {
    // A device that went away says so itself; what it ended need not say it again.
    if (m_engine.DeviceGone()) return;
    if (ShowMessage) ShowMessage({text::Tr(text), text::Tr(caption)});
}

bool ParameterTransfer::Ask(std::string_view text, std::string_view caption) {
    // The question keeps its own words (korvex-cli tells the questions apart by them): the
    // window shows it in the operator's language.
    return AskYesNo && AskYesNo({std::string(text), std::string(caption)});
}

// Each caller has set the phase to Idle beforehand, so the handler may start another transfer from
// inside this call.
void ParameterTransfer::End(TransferEnd end) {
    if (Ended) Ended(end);
}

}  // namespace korvex::params
