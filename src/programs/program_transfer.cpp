/*
 * Moves a whole program set between the screen and the selected controller, one register word at a
 * time, as a client the monitor engine calls back. A KV7 upload is a single run of reads, while a
 * KVM or KVN first dumps its parameters for the program header and then its step image. A download
 * sends numbered items and advances on each echo. The current phase decides which callbacks are
 * heeded, and every way out goes through Finish, which makes the object idle before the end is
 * reported.
 */
#include "programs/program_transfer.h"

#include <cstdio>

#include "link/register_map.h"
#include "monitor/monitor_engine.h"
#include "programs/program_texts.h"

namespace korvex::programs {

namespace kv7 = link::reg::kv7;
namespace shared = link::reg::shared;

namespace {

constexpr int kPermille = 1000;
// 256 steps of two words each, a set point and a time.
constexpr int kKv7StepWords = 512;
// The 512 step words, then 48 header words: last step, cycles and link of 16 programs.
constexpr int kKv7UploadReads = 560;
// A port word carries its byte's index in the high half, so a port has 256 places.
constexpr int kPortBytes = 256;
// Reads of a port after which the bytes still missing are given up: each lost reply costs one
// read more than the 256.
constexpr int kMaxPortReads = 4 * kPortBytes;
// Where the parameter dump of a KVM or KVN keeps the program header.
constexpr int kDumpStartProgram = 231;
// The three tables of 8 bytes run from here to the end of the 256-byte dump: 232, 240 and 248.
constexpr int kDumpLastStep = 232;
constexpr int kDumpCycles = 240;
constexpr int kDumpLink = 248;

std::string Hex4(std::uint16_t v) {
    char s[8];
    std::snprintf(s, sizeof s, "0x%04X", v);
    return s;
}

// A negative set point goes out in two's complement: -15 becomes 0xFFF1.
std::uint16_t Word(int v) { return static_cast<std::uint16_t>(v); }

}  // namespace

// A KV7 takes 2 start values, 48 header words, 512 step words and a closing write; a KVM or KVN
// takes 1 start value, 24 header words and 128 step words. The branches of ProgramWriteItem must
// add up to the same totals.
int ProgramWriteTotal(Family family) { return family == Family::Kv7 ? 563 : 153; }

// Maps an item's number to its register and value without keeping any state, so the same number
// can be asked for again, both to send the item and to name it in a failure message.
std::optional<ProgramWrite> ProgramWriteItem(const ProgramSet& set, int a) {
    if (a < 0 || a >= ProgramWriteTotal(set.Kind)) return std::nullopt;
    auto at = [](const auto& values, int i) { return Word(values[static_cast<std::size_t>(i)]); };
    if (set.Kind == Family::Kv7) {
        if (a == 0) return ProgramWrite{shared::StartProgram, Word(set.StartProgram)};
        if (a == 1) return ProgramWrite{kv7::StartStep, Word(set.StartStep)};
        const auto reg = [](int base, int offset) {
            return static_cast<std::uint16_t>(base + offset);
        };
        // Item 20, for example, falls in the cycles range and gives register 0x1412 with the
        // cycles of program 2.
        if (a < 18) return ProgramWrite{reg(0x1400, a - 2), at(set.LastStep, a - 2)};
        if (a < 34) return ProgramWrite{reg(0x1410, a - 18), at(set.Cycles, a - 18)};
        if (a < 50) return ProgramWrite{reg(0x1420, a - 34), at(set.Link, a - 34)};
        if (a < 562) {
            // Even words are set points and odd ones times: item 53 gives n = 3, the time of step
            // 1.
            const int n = a - 50;
            return ProgramWrite{reg(kv7::RampSoakBlock.Start, n),
                                n % 2 == 0 ? at(set.SetPoint, n / 2) : at(set.Time, n / 2)};
        }
        // This has to stay the last item, after all the data it closes; it is also the one item
        // marked for a long reply.
        return ProgramWrite{kv7::ProgramDownloadEnd, 1, true};
    }
    // Here the registers are consecutive from the start program on, so the item's number is the
    // offset itself.
    const auto reg = static_cast<std::uint16_t>(shared::StartProgram + a);
    if (a == 0) return ProgramWrite{reg, Word(set.StartProgram)};
    if (a < 9) return ProgramWrite{reg, at(set.LastStep, a - 1)};
    if (a < 17) return ProgramWrite{reg, at(set.Cycles, a - 9)};
    if (a < 25) return ProgramWrite{reg, at(set.Link, a - 17)};
    // Steps begin at the odd number 25, so the parity is the reverse of the KV7's: 25 and 26 are
    // step 0, and 152 is the time of step 63.
    return ProgramWrite{reg,
                        a % 2 == 1 ? at(set.SetPoint, (a - 25) / 2) : at(set.Time, (a - 26) / 2)};
}

ProgramTransfer::ProgramTransfer(monitor::MonitorEngine& engine, const link::ProgramState& state,
                                 ProgramSet& set, monitor::DisplayData& view)
    : m_engine(engine), m_state(state), m_set(set), m_view(view) {
    Finish();
}

ProgramTransfer::~ProgramTransfer() {
    // The engine must not call back into a client that is gone.
    if (m_phase == Phase::Header) m_engine.EndParameterUpload();
    // The steps of both families are read as a program upload, whereas the header dump is a
    // parameter upload, so each phase has its own call to end it.
    if (m_phase == Phase::Steps) m_engine.EndProgramUpload();
    if (m_phase == Phase::Download) m_engine.EndProgramDownload();
}

std::optional<Family> ProgramTransfer::SelectedFamily() const {
    const int slot = m_engine.State().SelectedSlot;
    // The slot is compared with the slot count first, because a selection past the last slot must
    // not reach Station().
    if (slot >= monitor::kSlotCount || !m_engine.Station(slot).Running) return std::nullopt;
    return FamilyOfModel(m_engine.Station(slot).Status.Model);
}

// Another companion's conversation with the station (a parameter upload or download) must
// not lose its place to this one.
bool ProgramTransfer::EngineFree() const {
    const monitor::MonitorState& s = m_engine.State();
    return !(s.UploadRequested || s.UploadInProgress || s.BulkDownload ||
             s.ProgramUploadRequested || s.ProgramUploadInProgress || s.ProgramDownloadInProgress);
}

// Called before the engine is started, so that the phase is already set when the first callback
// arrives.
void ProgramTransfer::Begin(Phase phase, std::string_view label) {
    m_phase = phase;
    for (const char* name : {control::StartProgram, control::StartStep, control::ReadStation,
                             control::SaveFile, control::ReadFile, control::WriteStation})
        m_view.SetEnabled(name, false);
    m_view.SetText(control::ProgressLabel, label);
    m_view.SetVisible(control::ProgressLabel, true);
    m_view.SetVisible(control::ProgressBar, true);
    m_view.SetValue(control::ProgressBar, 0);
    m_view.SetVisible(control::Curve, false);
}

// Idle again: the progress hides and the buttons come back as the set allows.
void ProgramTransfer::Finish() {
    m_phase = Phase::Idle;
    m_view.SetVisible(control::ProgressLabel, false);
    m_view.SetVisible(control::ProgressBar, false);
    m_view.SetEnabled(control::ReadStation, true);
    m_view.SetEnabled(control::ReadFile, true);
    // These controls act on a loaded set and stay disabled without one, whereas reading from a
    // station or a file is possible at any idle moment.
    for (const char* name : {control::StartProgram, control::StartStep, control::SaveFile,
                             control::WriteStation, control::StartEditing})
        m_view.SetEnabled(name, m_hasSet);
    m_view.SetVisible(control::Curve, m_hasSet);
}

void ProgramTransfer::SetLoaded() {
    m_hasSet = true;
    // During a transfer only the flag changes; the Finish that ends the transfer then applies it
    // to the controls.
    if (!Busy()) Finish();
}

// A running download is not disturbed, since it sends from its own copy of the set.
void ProgramTransfer::ForgetSet() {
    m_hasSet = false;
    if (!Busy()) Finish();
}

void ProgramTransfer::Progress(int permille) { m_view.SetValue(control::ProgressBar, permille); }

void ProgramTransfer::Message(const std::string& text, std::string_view caption) {
    // A device that went away says so itself; what it ended need not say it again.
    if (m_engine.DeviceGone()) return;
    if (ShowMessage) ShowMessage({text, std::string(caption)});
}

// --- upload ----------------------------------------------------------------------------------

bool ProgramTransfer::ReadSBtClick() {
    // Returns true only when an upload was started. A busy transfer or engine is refused silently;
    // a station without programs gets a message.
    if (Busy()) return false;
    const std::optional<Family> family = SelectedFamily();
    if (!family) {
        Message(std::string(text::NoPrograms), "");
        return false;
    }
    if (!EngineFree()) return false;
    // The family is fixed for the whole upload, so a later change of selection cannot alter how
    // the words are decoded.
    m_family = *family;
    m_reads = 0;
    m_received.reset();
    m_image.assign(static_cast<std::size_t>(StepCount(m_family)) * 4, 0);
    if (m_family == Family::Kv7) {
        m_header.assign(48, 0);
        Begin(Phase::Steps, text::Reading);
        // The header words follow the step words in the same run of reads, so a KV7 has no Header
        // phase.
        m_engine.StartProgramUpload(*this, kv7::RampSoakBlock.Start, kKv7UploadReads);
    } else {
        m_header.assign(kPortBytes, 0);
        Begin(Phase::Header, text::Reading);
        m_engine.StartParameterUpload(*this, shared::ParameterImagePort, false, kPortBytes);
    }
    return true;
}

void ProgramTransfer::StoreUploadWord(monitor::MonitorEngine& engine, std::uint16_t word) {
    if (m_phase != Phase::Header) return;
    // The port hands out its bytes in turn and moves on also when a reply is lost on the way:
    // the dump is whole when every index has come.
    ++m_reads;
    // The high byte is the index and the low byte the value: 0xE807 puts 7 at 232, the last step
    // of program 0. A repeated index merely overwrites its place and is not counted twice.
    m_header[word >> 8] = static_cast<std::uint8_t>(word & 0xFF);
    m_received.set(word >> 8);
    const int have = static_cast<int>(m_received.count());
    // The dump fills the first half of the bar, up to 500, and the step image the second.
    Progress(have * kPermille / (2 * kPortBytes));
    if (have == kPortBytes) {
        // The parameter upload is closed before the program upload opens, and the counters are
        // cleared because the step port is collected with the same two.
        engine.EndParameterUpload();
        m_phase = Phase::Steps;
        m_reads = 0;
        m_received.reset();
        engine.StartProgramUpload(*this, shared::StepImagePort, kPortBytes);
    } else if (m_reads >= kMaxPortReads) {
        engine.EndParameterUpload();
        AbandonUpload(std::string(text::BadContent));
    }
}

void ProgramTransfer::StoreProgramWord(monitor::MonitorEngine& engine, std::uint16_t word) {
    if (m_phase != Phase::Steps) return;
    // A KV7 word carries no index, so its place follows solely from the number of words read
    // before it.
    const int n = m_reads++;
    if (m_family == Family::Kv7) {
        if (n < kKv7StepWords) {
            // Word n fills bytes 2n and 2n + 1, high byte first as in the step image: word 3 is
            // the time of step 1.
            m_image[static_cast<std::size_t>(2 * n)] = static_cast<std::uint8_t>(word >> 8);
            m_image[static_cast<std::size_t>(2 * n + 1)] = static_cast<std::uint8_t>(word & 0xFF);
        } else {
            // Word 530 lands at 18, the cycles of program 2.
            m_header[static_cast<std::size_t>(n - kKv7StepWords)] =
                static_cast<std::uint8_t>(word & 0xFF);
        }
        Progress((n + 1) * kPermille / kKv7UploadReads);
        if (n + 1 == kKv7UploadReads) {
            engine.EndProgramUpload();
            UploadDone();
        } else {
            engine.SetProgramUploadRegister(
                static_cast<std::uint16_t>(kv7::RampSoakBlock.Start + n + 1));
        }
        return;
    }
    m_image[word >> 8] = static_cast<std::uint8_t>(word & 0xFF);
    m_received.set(word >> 8);
    const int have = static_cast<int>(m_received.count());
    Progress((kPortBytes + have) * kPermille / (2 * kPortBytes));
    if (have == kPortBytes) {
        engine.EndProgramUpload();
        UploadDone();
    } else if (m_reads >= kMaxPortReads) {
        engine.EndProgramUpload();
        AbandonUpload(std::string(text::BadContent));
    }
}

// A KV7's program words name no register: after stale frames they are all read again. The
// ports of a KVM or KVN name each byte.
void ProgramTransfer::RestartReads(monitor::MonitorEngine& engine) {
    if (m_phase != Phase::Steps || m_family != Family::Kv7) return;
    // The counter and the register must go back together, or words would be stored in the wrong
    // places. The buffers need no clearing, since every place is written again before the upload
    // can complete.
    m_reads = 0;
    Progress(0);
    engine.SetProgramUploadRegister(kv7::RampSoakBlock.Start);
}

// Builds the set from the two buffers once both are complete. The caller's set is replaced only
// here, so an abandoned upload leaves it as it was.
void ProgramTransfer::UploadDone() {
    ProgramSet read = ProgramSet::Empty(m_family);
    const auto programs = static_cast<std::size_t>(read.Programs());
    for (std::size_t p = 0; p < programs; ++p) {
        if (m_family == Family::Kv7) {
            read.LastStep[p] = m_header[p];
            read.Cycles[p] = m_header[16 + p];
            read.Link[p] = m_header[32 + p];
        } else {
            read.LastStep[p] = m_header[kDumpLastStep + p];
            read.Cycles[p] = m_header[kDumpCycles + p];
            read.Link[p] = m_header[kDumpLink + p];
        }
    }
    if (m_family == Family::Kv7) {
        // The 560 words do not include a KV7's start program and step; they come from the
        // callback, or from the defaults when none is set.
        const Kv7Start start = Kv7StartReading ? Kv7StartReading() : Kv7Start{};
        read.StartProgram = start.Program;
        read.StartStep = start.Step;
    } else {
        read.StartProgram = m_header[kDumpStartProgram];
    }
    ApplyStepImage(read, m_image);
    m_set = read;
    // Set before Finish, which reads the flag to enable the controls.
    m_hasSet = true;
    Finish();
    if (Ended) Ended(ProgramTransferEnd::UploadDone);
}

// The engine's own failure text comes first. Without one, a selected station that still has
// programs means the selection moved; otherwise the station is gone. Callers translate the result.
std::string ProgramTransfer::WhyAbandoned() const {
    std::string why = m_engine.LastFailureText();
    if (why.empty()) why = SelectedFamily() ? text::SelectionChanged : text::StationGone;
    return why;
}

void ProgramTransfer::UploadAbandoned() {
    if (m_phase != Phase::Header) return;
    // The monitor's own parameter upload took the station's parameter dump over.
    if (m_engine.State().UploadRequested) return AbandonUpload(std::string(text::ParametersRead));
    AbandonUpload(WhyAbandoned());
}

// The engine reports the end of either kind of upload separately; the phase test ignores a report
// that does not belong to the current one.
void ProgramTransfer::ProgramUploadAbandoned() {
    if (m_phase == Phase::Steps) AbandonUpload(WhyAbandoned());
}

void ProgramTransfer::AbandonUpload(const std::string& why) {
    // The phase is idle before the message and the Ended callback run, so Busy() no longer blocks
    // a new transfer from there.
    Finish();
    Message(korvex::text::TrArg(text::UploadAbandoned, {korvex::text::Tr(why)}),
            text::AbandonedCaption);
    if (Ended) Ended(ProgramTransferEnd::UploadAbandoned);
}

// --- download --------------------------------------------------------------------------------

bool ProgramTransfer::WrBtClick() {
    if (Busy() || !m_hasSet) return false;
    const std::optional<Family> family = SelectedFamily();
    if (!family) {
        Message(std::string(text::NoPrograms), "");
        return false;
    }
    if (*family != m_set.Kind) {
        // A KV7's 563 registers mean nothing to a KVM or KVN, and the reverse.
        Message(korvex::text::TrArg(text::FamilyMismatch,
                                    {FamilyName(m_set.Kind), FamilyName(*family)}),
                "");
        return false;
    }
    if (!EngineFree()) return false;
    // The download works from this copy, so edits made to the set meanwhile cannot mix two
    // versions in the controller.
    m_written = m_set;
    m_index = 0;
    Begin(Phase::Download, text::Writing);
    m_engine.StartProgramDownload(*this, ProgramWriteTotal(m_written.Kind));
    return true;
}

// Does not advance the index: until an echo arrives, another call prepares the same item again.
void ProgramTransfer::PrepareProgramWrite(monitor::MonitorEngine& engine) {
    if (m_phase != Phase::Download) return;
    const std::optional<ProgramWrite> item = ProgramWriteItem(m_written, m_index);
    if (!item) return;
    engine.RequestParameterWrite(item->Register, item->Value);
    // The long reply is asked for only on an RTU link.
    if (item->LongReply && m_state.LinkSettings.Rtu) engine.RequestLongWrite();
}

void ProgramTransfer::ProgramWriteEchoed(monitor::MonitorEngine& engine) {
    if (m_phase != Phase::Download) return;
    ++m_index;
    const int total = ProgramWriteTotal(m_written.Kind);
    // Counted after the increment, so the last echo brings the bar to exactly 1000.
    Progress(m_index * kPermille / total);
    if (m_index < total) return;
    engine.EndProgramDownload();
    Finish();
    if (Ended) Ended(ProgramTransferEnd::DownloadDone);
}

void ProgramTransfer::ProgramDownloadAbandoned() {
    if (m_phase != Phase::Download) return;
    // The index is that of the first item without an echo, counted from 0. A stop at item 20 with
    // 5 cycles reads "20 (0x1412 = 5)"; negative set points appear as their unsigned word.
    std::string item = std::to_string(m_index);
    if (const auto write = ProgramWriteItem(m_written, m_index))
        item += " (" + Hex4(write->Register) + " = " + std::to_string(write->Value) + ")";
    Finish();
    Message(korvex::text::TrArg(text::DownloadAbandoned, {item, korvex::text::Tr(WhyAbandoned())}),
            text::AbandonedCaption);
    if (Ended) Ended(ProgramTransferEnd::DownloadAbandoned);
}

}  // namespace korvex::programs
