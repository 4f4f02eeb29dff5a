// The program transfers against simulated controllers through the monitor's engine.
#include "programs/program_transfer.h"

#include <gtest/gtest.h>

#include <utility>

#include "link/register_map.h"
#include "monitor/monitor_texts.h"
#include "params/transfer_rig.h"
#include "programs/program_texts.h"
#include "sim/program_store.h"
#include "test_support.h"

namespace korvex::programs {
namespace {

using monitor::testing::Replay;
using monitor::testing::ReplayReplies;
using monitor::testing::WireRequest;
using monitor::testing::WireRequests;

// Runs program uploads and downloads between a ProgramTransfer and simulated controllers, and
// checks both the requests on the wire and what each side holds afterwards. The rig adds the
// transfer to the parameter tests' rig; its callbacks collect messages and ends, and a run goes on
// until a new end arrives. A typical test adds a controller, watches it, notes the number of port
// writes, starts a transfer and then looks at the requests from that point on. HeldBy reads the
// controller without the transfer, so the two can be compared. The later tests repeat this over a
// line that doubles, delays or damages replies.
struct ProgramRig : params::testing::TransferRig {
    explicit ProgramRig(bool rtu = false) : TransferRig(rtu) {
        programs.ShowMessage = [this](const ProgramNotice& n) { notices.push_back(n.Text); };
        programs.Ended = [this](ProgramTransferEnd e) { programEnds.push_back(e); };
        // The start program and start step of a KV7 lie outside its block of 560 program words, so
        // they are handed over from the panel image the monitor has read.
        programs.Kv7StartReading = [this] {
            return Kv7Start{panel.Image().StartPattern, panel.Image().StartStep};
        };
    }
    bool RunProgram(bool (ProgramTransfer::*click)()) {
        // Taken before the click, so an end reported during the click itself counts too, and ends
        // of earlier transfers on the same rig do not. A refused click returns false at once. True
        // means that some end came, not that it was a good one.
        const std::size_t before = programEnds.size();
        if (!(programs.*click)()) return false;
        return Run([&] { return programEnds.size() > before; });
    }
    bool UploadPrograms() {
        // RunProgram stands first because it returns true only after an end was added, which makes
        // back() valid.
        return RunProgram(&ProgramTransfer::ReadSBtClick) &&
               programEnds.back() == ProgramTransferEnd::UploadDone;
    }
    bool DownloadPrograms() {
        return RunProgram(&ProgramTransfer::WrBtClick) &&
               programEnds.back() == ProgramTransferEnd::DownloadDone;
    }
    std::vector<WireRequest> RequestsFrom(std::size_t from) const {
        auto all = WireRequests(port, state.LinkSettings.Rtu);
        // `from` is the size of port.Writes noted earlier and serves as an index into the decoded
        // requests. The min gives an empty result instead of an iterator past the end when fewer
        // were decoded.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    // Keeps the order on the wire and any repeats, so a write that was sent twice shows up as two
    // entries.
    std::vector<WireRequest> WritesFrom(std::size_t from) const {
        std::vector<WireRequest> out;
        for (const WireRequest& r : RequestsFrom(from))
            if (r.Function == link::fn::WriteRegister) out.push_back(r);
        return out;
    }
    // A control whose state was never set counts as not back: a missing Enabled reads as false and
    // a missing Visible as true. The transfer must therefore have enabled the five buttons and
    // hidden the progress bar explicitly.
    bool ButtonsBack() const {
        for (const char* name : {control::ReadStation, control::ReadFile, control::SaveFile,
                                 control::WriteStation, control::StartEditing})
            if (!view.At(name).Enabled.value_or(false)) return false;
        return !view.At(control::ProgressBar).Visible.value_or(true);
    }

    ProgramSet set = ProgramSet::Empty(Family::Kvm);
    monitor::DisplayData view;
    // Takes set and view from the members above, which have to be constructed first; keep this
    // order.
    ProgramTransfer programs{engine, state, set, view};
    std::vector<std::string> notices;
    std::vector<ProgramTransferEnd> programEnds;
};

// What the simulated controller holds, read as a master would through its own Modbus
// handling: a KV7's program block word by word, a KVM's or KVN's header from the parameter
// dump and its steps from the step image port.
ProgramSet HeldBy(sim::Controller& c, Family family) {
    ProgramSet held = ProgramSet::Empty(family);
    // A register the controller does not have reads as 0xDEAD, which stands out in the comparison
    // instead of passing for 0.
    auto word = [&](std::uint16_t reg) { return static_cast<int>(c.Peek(reg).value_or(0xDEAD)); };
    std::vector<std::uint8_t> image(static_cast<std::size_t>(StepCount(family)) * 4);
    if (family == Family::Kv7) {
        for (std::size_t p = 0; p < 16; ++p) {
            held.LastStep[p] = word(static_cast<std::uint16_t>(0x1400 + p)) & 0xFF;
            held.Cycles[p] = word(static_cast<std::uint16_t>(0x1410 + p)) & 0xFF;
            held.Link[p] = word(static_cast<std::uint16_t>(0x1420 + p)) & 0xFF;
        }
        // 512 words are 256 steps of two words, set point then minutes. They are split high byte
        // first into the same byte image the other family delivers, so one loop below decodes
        // both.
        for (std::size_t n = 0; n < 512; ++n) {
            const int w = word(static_cast<std::uint16_t>(0x1200 + n));
            image[2 * n] = static_cast<std::uint8_t>(w >> 8);
            image[2 * n + 1] = static_cast<std::uint8_t>(w);
        }
        held.StartProgram = word(0x4767);
        held.StartStep = word(0x4760);
    } else {
        const std::vector<std::uint8_t> dump = params::testing::StationImage(c);
        // Here the header sits in the dump as single bytes: start program at 231, then eight last
        // steps, eight cycle counts and eight links from 232, 240 and 248.
        for (std::size_t p = 0; p < 8; ++p) {
            held.LastStep[p] = dump[232 + p];
            held.Cycles[p] = dump[240 + p];
            held.Link[p] = dump[248 + p];
        }
        held.StartProgram = dump[231];
        const std::vector<std::uint8_t> read = {0x03, 0x47, 0x4D, 0x00, 0x01};
        // Each read of the port returns one byte together with its place: reply byte 2 is the
        // index and byte 3 the value. 256 reads cover 64 steps of 4 bytes, and the result does not
        // depend on the index the port starts at.
        for (int i = 0; i < 256; ++i) {
            const auto reply = c.HandleModbus(read, false);
            if (!reply || reply->size() != 4) {
                // ASSERT macros need a function returning void, so the failure is recorded and the
                // loop left; the bytes not yet read stay 0.
                ADD_FAILURE() << "the step image port did not answer";
                break;
            }
            image[(*reply)[2]] = (*reply)[3];
        }
    }
    for (std::size_t k = 0; k < image.size() / 4; ++k) {
        // The cast to int16_t brings back the sign: FF F1 becomes -15, not 65521. Minutes stay
        // unsigned and reach 65535.
        held.SetPoint[k] = static_cast<std::int16_t>(image[4 * k] << 8 | image[4 * k + 1]);
        held.Time[k] = image[4 * k + 2] << 8 | image[4 * k + 3];
    }
    return held;
}

TEST(ProgramTransfer, Kv7UploadReadsTheBlockOnceInOrder) {
    ProgramRig rig;
    sim::Controller& kv7 = rig.Add(sim::Family::KV7, 1);
    // Both start words are set before Watch, because the upload takes them from what the monitor
    // has read by then.
    ASSERT_TRUE(kv7.Poke(link::reg::shared::StartProgram, 2));
    ASSERT_TRUE(kv7.Poke(link::reg::kv7::StartStep, 5));
    ASSERT_TRUE(rig.Watch(0, 1));
    std::vector<int> progress;
    const std::size_t from = rig.port.Writes.size();
    ASSERT_TRUE(rig.UploadPrograms());
    std::vector<std::uint16_t> registers;
    // The window reaches beyond the last program word at 0x142F, so a read running past the block
    // would be counted and break the total of 560, which is 512 step words and 48 header words.
    for (const WireRequest& r : rig.RequestsFrom(from))
        if (r.Register >= 0x1200 && r.Register < 0x1500) {
            EXPECT_EQ(r.Function, link::fn::ReadRegisters);
            EXPECT_EQ(r.CountOrValue, 1);
            registers.push_back(r.Register);
        }
    ASSERT_EQ(registers.size(), 560u);
    for (std::size_t n = 0; n < registers.size(); ++n) ASSERT_EQ(registers[n], 0x1200 + n);
    EXPECT_EQ(rig.view.At(control::ProgressBar).Value, 1000);
    EXPECT_EQ(rig.set, HeldBy(kv7, Family::Kv7));
    EXPECT_EQ(rig.set.StartProgram, 2);
    EXPECT_EQ(rig.set.StartStep, 5);
    EXPECT_TRUE(rig.ButtonsBack());
}

TEST(ProgramTransfer, KvnUploadTakesTheHeaderFromTheDumpAndTheStepsFromTheImage) {
    ProgramRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN, 1);
    ASSERT_TRUE(kvn.SetRawStartProgram(3));  // the dump's word 0xE703
    ASSERT_TRUE(rig.Watch(0, 1));
    const std::size_t from = rig.port.Writes.size();
    ASSERT_TRUE(rig.UploadPrograms());
    std::vector<std::uint16_t> reads;
    for (const WireRequest& r : rig.RequestsFrom(from))
        if (r.Register == 0x474C || r.Register == 0x474D) reads.push_back(r.Register);
    ASSERT_EQ(reads.size(), 512u);
    // The order matters as well as the number: 256 reads of the dump port come first, then 256 of
    // the step image port.
    EXPECT_EQ(std::count(reads.begin(), reads.begin() + 256, 0x474C), 256);
    EXPECT_EQ(std::count(reads.begin() + 256, reads.end(), 0x474D), 256);
    EXPECT_EQ(rig.set.StartProgram, 3);
    // A KVN has the program layout of a KVM, so its set carries the family Kvm.
    EXPECT_EQ(rig.set, HeldBy(kvn, Family::Kvm));
}

TEST(ProgramTransfer, KvnDownloadWritesEachRegisterOnce) {
    ProgramRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN, 1);
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.set = ProgramSet::Empty(Family::Kvm);
    rig.set.SetPoint[63] = -15;
    rig.set.Time[63] = 900;
    rig.set.Link[7] = 0;
    // Tests that fill the set by hand call this before the click; those that uploaded a set first
    // go on without it.
    rig.programs.SetLoaded();
    const std::size_t from = rig.port.Writes.size();
    ASSERT_TRUE(rig.DownloadPrograms());
    const std::vector<WireRequest> writes = rig.WritesFrom(from);
    // 153 is 1 start program, 24 header values and 64 steps of two words, at consecutive registers
    // from 0x4767. Step 63 comes last: index 1 + 24 + 126 = 151 holds its set point, -15 as
    // 0xFFF1, and 152 its minutes.
    ASSERT_EQ(writes.size(), 153u);
    for (std::size_t a = 0; a < writes.size(); ++a) ASSERT_EQ(writes[a].Register, 0x4767 + a);
    EXPECT_EQ(writes[151].CountOrValue, 0xFFF1);
    EXPECT_EQ(writes[152].CountOrValue, 900);
    EXPECT_EQ(HeldBy(kvn, Family::Kvm), rig.set);
    EXPECT_TRUE(rig.ButtonsBack());
}

// The table of the KV7 download written out again.
TEST(ProgramTransfer, Kv7DownloadTableEndsWithTheLongEndWrite) {
    ProgramSet set = ProgramSet::Empty(Family::Kv7);
    set.StartProgram = 4;
    set.StartStep = 6;
    set.LastStep[15] = 9;
    set.Cycles[1] = 3;
    set.Link[2] = 17;
    set.SetPoint[255] = -2;
    set.Time[0] = 61;
    struct Row {
        int a;
        std::uint16_t reg, value;
    };
    // The index runs through start program (0), start step (1), last steps (2 to 17), cycles (18
    // to 33), links (34 to 49), step words (50 to 561) and the end write (562). SetPoint[255] is
    // step word 510, thus index 560 and register 0x1200 + 510 = 0x13FE.
    const Row rows[] = {{0, 0x4767, 4},        {1, 0x4760, 6},   {17, 0x140F, 9},
                        {19, 0x1411, 3},       {36, 0x1422, 17}, {51, 0x1201, 61},
                        {560, 0x13FE, 0xFFFE}, {561, 0x13FF, 0}, {562, 0x1129, 1}};
    for (const Row& r : rows) {
        const auto item = ProgramWriteItem(set, r.a);
        ASSERT_TRUE(item) << r.a;
        EXPECT_EQ(item->Register, r.reg) << r.a;
        EXPECT_EQ(item->Value, r.value) << r.a;
        EXPECT_EQ(item->LongReply, r.a == 562);
    }
    // One past the end write there is no item.
    EXPECT_FALSE(ProgramWriteItem(set, 563));
}

TEST(ProgramTransfer, Kv7DownloadOverRtuWaitsForTheEndWriteWithTheLongTimer) {
    ProgramRig rig(true);
    sim::Controller& kv7 = rig.Add(sim::Family::KV7, 1);
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.set = ProgramSet::Empty(Family::Kv7);
    rig.set.SetPoint[17] = 1234;
    rig.programs.SetLoaded();
    std::vector<int> endTicks;
    // The hook samples the engine's time-out as the end write goes out. Comparing with a vector of
    // one element also proves that this write was sent a single time.
    params::testing::BeforeEachRequest(rig, [&](const WireRequest& r) {
        if (r.Register == 0x1129) endTicks.push_back(rig.engine.State().TimeOutTicks);
    });
    const std::size_t from = rig.port.Writes.size();
    ASSERT_TRUE(rig.DownloadPrograms());
    const std::vector<WireRequest> writes = rig.WritesFrom(from);
    ASSERT_EQ(writes.size(), 563u);
    EXPECT_EQ(writes.back().Register, 0x1129);
    EXPECT_EQ(writes.back().CountOrValue, 1);
    EXPECT_EQ(endTicks, std::vector<int>{10});
    EXPECT_EQ(HeldBy(kv7, Family::Kv7).SetPoint[17], 1234);
}

TEST(ProgramTransfer, ACorruptEchoRepeatsThatItemWithoutSkippingIt) {
    ProgramRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM, 1);
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.set = ProgramSet::Empty(Family::Kvm);
    rig.programs.SetLoaded();
    bool struck = false;
    params::testing::BeforeEachRequest(rig, [&](const WireRequest& r) {
        // 0x4790 is item 41 of the download, the set point of step 8, well inside the run. The
        // flag limits the fault to the first attempt, so the repeat gets a good echo.
        if (r.Function != link::fn::WriteRegister || r.Register != 0x4790 || struck) return;
        struck = true;
        rig.line.Faults(kvm)->Rule(sim::FaultKind::CorruptCheck).Count = 1;
    });
    const std::size_t from = rig.port.Writes.size();
    ASSERT_TRUE(rig.DownloadPrograms());
    std::vector<std::uint16_t> registers;
    for (const WireRequest& w : rig.WritesFrom(from)) registers.push_back(w.Register);
    // 153 items and one repeat. The neighbours checked below show that the repeat follows at once
    // and that the next register is not lost.
    ASSERT_EQ(registers.size(), 154u);
    EXPECT_EQ(std::count(registers.begin(), registers.end(), 0x4790), 2);
    const auto at = std::find(registers.begin(), registers.end(), 0x4790);
    EXPECT_EQ(at[1], 0x4790);
    EXPECT_EQ(at[2], 0x4791);
}

// An echo with another value ("写入资料比对错误") or none at all: the same item once more.
TEST(ProgramTransfer, AMismatchedOrMissingEchoRepeatsThatItem) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "another value");
        monitor::testing::ScriptRig rig;
        monitor::testing::ScriptedStation& kvm = rig.AddKvm(1);
        bool struck = false;
        // nullopt leaves the request to the station's usual answer, while an empty vector means
        // that it stays silent.
        kvm.Reply = [&](const WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
            if (r.Function != link::fn::WriteRegister || r.Register != 0x4790 || struck)
                return std::nullopt;
            struck = true;
            if (silent) return std::vector<std::uint8_t>{};
            // The echo names the right register but a value one higher, so comparing the register
            // alone would accept it.
            const auto value = static_cast<std::uint16_t>(r.CountOrValue + 1);
            return std::vector<std::uint8_t>{0x06, 0x47, 0x90,
                                             static_cast<std::uint8_t>(value >> 8),
                                             static_cast<std::uint8_t>(value)};
        };
        rig.Start(0, 1);
        rig.engine.Adr0LbClick(0);
        rig.RunRequests(6);
        ProgramSet set = ProgramSet::Empty(Family::Kvm);
        monitor::DisplayData view;
        ProgramTransfer programs(rig.engine, rig.state, set, view);
        bool done = false;
        // An abandoned download leaves done false; the run then stops at the limit of 120'000 ms
        // and the assertion reports it.
        programs.Ended = [&](ProgramTransferEnd e) {
            done = e == ProgramTransferEnd::DownloadDone;
        };
        programs.SetLoaded();
        ASSERT_TRUE(programs.WrBtClick());
        rig.clock.RunUntil([&] { return done; }, 120'000);
        ASSERT_TRUE(done);
        std::vector<std::uint16_t> registers;
        for (const WireRequest& w : WireRequests(rig.port, false))
            if (w.Function == link::fn::WriteRegister) registers.push_back(w.Register);
        ASSERT_EQ(registers.size(), 154u);
        const auto at = std::find(registers.begin(), registers.end(), 0x4790);
        ASSERT_NE(at, registers.end());
        EXPECT_EQ(at[1], 0x4790);
        EXPECT_EQ(at[2], 0x4791);
        // The empty set writes 0 here, not the 1 of the altered echo.
        EXPECT_EQ(kvm.Registers[0x4790], 0);
    }
}

// A link the controller does not take (a file's 99) is refused again and again: the download
// stops there with a message and the buttons come back.
TEST(ProgramTransfer, ARefusedValueAbandonsTheDownload) {
    ProgramRig rig;
    rig.Add(sim::Family::KVN, 1);
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.set = ProgramSet::Empty(Family::Kvm);
    rig.set.Link[2] = 99;
    rig.programs.SetLoaded();
    const std::size_t from = rig.port.Writes.size();
    ASSERT_TRUE(rig.programs.WrBtClick());
    ASSERT_TRUE(rig.Run([&] { return !rig.programEnds.empty(); }));
    EXPECT_EQ(rig.programEnds.back(), ProgramTransferEnd::DownloadAbandoned);
    ASSERT_EQ(rig.notices.size(), 1u);
    // rfind with position 0 tests for a prefix. The register named is that of Link[2]: 0x4767 + 1
    // + 16 + 2 = 0x477A.
    EXPECT_EQ(rig.notices[0].rfind("程序写入中止 : 项目 ", 0), 0u) << rig.notices[0];
    EXPECT_NE(rig.notices[0].find("0x477A"), std::string::npos);
    EXPECT_TRUE(rig.ButtonsBack());
    // Items go out in ascending order, so nothing above the refused register may have been
    // written.
    for (const WireRequest& w : rig.WritesFrom(from)) EXPECT_LE(w.Register, 0x477A);
}

TEST(ProgramTransfer, DeselectingMidwaySendsNoWriteToTheOtherStation) {
    ProgramRig rig;
    rig.Add(sim::Family::KVN, 1);
    sim::Controller& other = rig.Add(sim::Family::KVN, 2);
    // Station 2 is watched first and station 1 last, which leaves both on the line and station 1
    // selected for the download.
    ASSERT_TRUE(rig.Watch(1, 2));
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.set = ProgramSet::Empty(Family::Kvm);
    rig.programs.SetLoaded();
    // Counted after both stations are set up, so writes made while they were being watched do not
    // matter.
    const std::uint32_t writesBefore = other.Counters().Writes;
    ASSERT_TRUE(rig.programs.WrBtClick());
    rig.Run([&] { return rig.programs.DownloadIndex() >= 40; });
    rig.engine.Adr0LbClick(1);
    ASSERT_TRUE(rig.Run([&] { return !rig.programEnds.empty(); }));
    EXPECT_EQ(rig.programEnds.back(), ProgramTransferEnd::DownloadAbandoned);
    // The line runs on for a while after the end, to give a leftover write the chance to reach the
    // newly selected station.
    rig.Run([&] { return rig.port.Writes.size() > 400; });
    EXPECT_EQ(other.Counters().Writes, writesBefore);
    EXPECT_TRUE(rig.ButtonsBack());
}

// The monitor's parameter upload, started while the program upload reads the same dump, takes
// it over: the program upload ends with its message instead of waiting for ever.
TEST(ProgramTransfer, TheMonitorsParameterUploadEndsAProgramUploadOfTheDump) {
    ProgramRig rig;
    rig.Add(sim::Family::KVN, 1);
    ASSERT_TRUE(rig.Watch(0, 1));
    ASSERT_TRUE(rig.programs.ReadSBtClick());
    // 20 requests in, the program upload is still within its 256 reads of the dump, the part both
    // uploads share.
    rig.RunRequests(rig.port.Writes.size() + 20);
    rig.transfer.UPLOAD1Click();
    // No time has passed since the click, so the program upload must end inside UPLOAD1Click
    // itself.
    ASSERT_EQ(rig.programEnds,
              std::vector<ProgramTransferEnd>{ProgramTransferEnd::UploadAbandoned});
    ASSERT_EQ(rig.notices.size(), 1u);
    EXPECT_NE(rig.notices[0].find(text::ParametersRead), std::string::npos);
    EXPECT_TRUE(rig.view.At(control::ReadStation).Enabled.value_or(false));
    EXPECT_TRUE(rig.Run([&] { return !rig.ends.empty(); }));
    EXPECT_EQ(rig.ends.back(), params::TransferEnd::UploadDone);
    EXPECT_FALSE(rig.programs.Busy());
}

TEST(ProgramTransfer, ASetOfTheOtherFamilyIsNotWritten) {
    ProgramRig rig;
    rig.Add(sim::Family::KVN, 1);
    ASSERT_TRUE(rig.Watch(0, 1));
    rig.set = ProgramSet::Empty(Family::Kv7);
    rig.programs.SetLoaded();
    const std::size_t from = rig.port.Writes.size();
    EXPECT_FALSE(rig.programs.WrBtClick());
    ASSERT_EQ(rig.notices.size(), 1u);
    EXPECT_NE(rig.notices[0].find("KV7"), std::string::npos);
    // The refusal is also checked over the next 20 requests or so, in case a write was queued in
    // spite of it.
    rig.Run([&] { return rig.port.Writes.size() > from + 20; });
    EXPECT_TRUE(rig.WritesFrom(from).empty());
}

TEST(ProgramTransfer, UploadEditDownloadUploadChangesOnlyTheEditedStep) {
    for (const sim::Family family : {sim::Family::KVN, sim::Family::KV7}) {
        ProgramRig rig;
        sim::Controller& c = rig.Add(family, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.UploadPrograms());
        // This copy is the expected result; rig.set itself is overwritten by the second upload.
        ProgramSet edited = rig.set;
        edited.SetPoint[5] = edited.SetPoint[5] + 11;
        rig.set = edited;
        ASSERT_TRUE(rig.DownloadPrograms());
        // The KV7 start words as the monitor reads them.
        rig.engine.RequestParameterReread();
        // An upload takes the KV7 start words from the monitor's panel image, so that has to be
        // read anew after the download.
        ASSERT_TRUE(rig.ReadBlock());
        ASSERT_TRUE(rig.UploadPrograms());
        EXPECT_EQ(rig.set, edited);
        // Comparing with the controller itself keeps an upload and a download that are wrong in
        // the same way from cancelling out.
        EXPECT_EQ(HeldBy(c, edited.Kind), edited);
    }
}

// The adapter pulled in the middle of an upload: the monitor says that the device went away;
// the upload ends without a word of its own (it did not end for another station), and the
// window's buttons come back.
TEST(ProgramTransfer, AnUnpluggedAdapterEndsTheUploadWithTheDevicesMessageOnly) {
    ProgramRig rig;
    rig.Add(sim::Family::KV7, 1);
    ASSERT_TRUE(rig.Watch(0, 1));
    ASSERT_TRUE(rig.programs.ReadSBtClick());
    rig.RunRequests(rig.port.Writes.size() + 50);
    // Set before the disconnect, so that an attempt to open the port again already finds no
    // device.
    rig.port.FailOpenWith(link::PortErrorKind::NoSuchDevice);
    rig.port.Disconnect();
    ASSERT_TRUE(rig.engine.DeviceGone());
    ASSERT_FALSE(rig.programEnds.empty());
    EXPECT_EQ(rig.programEnds.back(), ProgramTransferEnd::UploadAbandoned);
    // The streamed front() is evaluated only if the check fails, and then the list is not empty.
    EXPECT_TRUE(rig.notices.empty()) << rig.notices.front();
    EXPECT_NE(rig.engine.Display().At("ErrMessage").Text.value_or("").find("设备已断线"),
              std::string::npos);
    EXPECT_TRUE(rig.view.At(control::ReadStation).Enabled.value_or(false));
    EXPECT_FALSE(rig.view.At(control::ProgressBar).Visible.value_or(true));
}

// A KV7 whose 560 program words all differ from their neighbours: a word taken for another
// register shows.
void FillKv7Programs(sim::Controller& kv7) {
    // Even words are set points from 100 up and odd words the minutes, equal to their index: 100,
    // 1, 102, 3 and so on. A shift by one word would thus swap large and small values.
    for (std::uint16_t n = 0; n < 512; ++n)
        ASSERT_TRUE(kv7.Poke(static_cast<std::uint16_t>(0x1200 + n),
                             static_cast<std::uint16_t>(n % 2 == 0 ? 100 + n : n % 900)));
    for (std::uint16_t p = 0; p < 16; ++p) {
        ASSERT_TRUE(kv7.Poke(static_cast<std::uint16_t>(0x1400 + p), p % 16));
        ASSERT_TRUE(kv7.Poke(static_cast<std::uint16_t>(0x1410 + p), 20 + p));
        // Each program links to the next, and program 15 gets 16, the end.
        ASSERT_TRUE(kv7.Poke(static_cast<std::uint16_t>(0x1420 + p), (p + 1) % 18));
    }
}

using Spoiler = std::function<void(ProgramRig&)>;
// A reply in 1 / probability comes 1.1 s late (after its 18-tick time-out).
Spoiler LateReplies(double probability) {
    return [probability](ProgramRig& r) {
        sim::FaultConfig& f = r.line.LineFaults();
        f.Rule(sim::FaultKind::LateReply).Probability = probability;
        f.LateByMs = 1100;
    };
}
// The meaning of value depends on the kind: for Duplicate it is the gap in milliseconds, for
// Previous it is the N of one reply in N.
Spoiler Replayed(Replay kind, int value) {
    return [kind, value](ProgramRig& r) { ReplayReplies(r, kind, value); };
}

// A line that sends replies twice, replays old ones or answers late: the KV7 upload (its
// replies do not name their register) saves exactly what the controller holds, or ends as
// abandoned with the set on the screen unchanged; never a shifted program.
TEST(ProgramTransferOnABadLine, AKv7UploadIsTheStationsProgramOrAbandoned) {
    struct Case {
        const char* name;
        bool rtu;
        Spoiler spoil;
        // Saved demands a finished upload, SavedOrAbandoned allows both ends, and Unreliable
        // demands an abandoned one whose message names the unreliable line.
        enum { Saved, SavedOrAbandoned, Unreliable } expect;
    } const cases[] = {
        {"every reply twice, 15 ms apart", false, Replayed(Replay::Duplicate, 15), Case::Saved},
        {"every reply twice, 60 ms apart", false, Replayed(Replay::Duplicate, 60), Case::Saved},
        {"every reply twice, 100 ms apart", false, Replayed(Replay::Duplicate, 100), Case::Saved},
        {"RTU, every reply twice, 60 ms apart", true, Replayed(Replay::Duplicate, 60), Case::Saved},
        {"RTU, every reply twice, 100 ms apart", true, Replayed(Replay::Duplicate, 100),
         Case::Saved},
        {"the previous reply before one in nine", false, Replayed(Replay::Previous, 9),
         Case::Saved},
        {"RTU, the previous reply before one in nine", true, Replayed(Replay::Previous, 9),
         Case::Saved},
        {"one reply in nine 1.1 s late", false, LateReplies(1.0 / 9), Case::Saved},
        // Four time-outs of one request before its late answer comes.
        {"RTU, one reply in nine 1.1 s late", true, LateReplies(1.0 / 9), Case::SavedOrAbandoned},
        {"every reply 1.1 s late", false, LateReplies(1.0), Case::Unreliable},
        // A 2-wire adapter that hands every request back is no stale frame.
        {"RTU, every request heard back", true,
         [](ProgramRig& r) { r.line.LineFaults().Rule(sim::FaultKind::Echo).Probability = 1.0; },
         Case::Saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig(c.rtu);
        rig.WithWireTime();
        rig.RequestLimitMs = 3'600'000;
        sim::Controller& kv7 = rig.Add(sim::Family::KV7, 1);
        FillKv7Programs(kv7);
        ASSERT_TRUE(rig.Watch(0, 1));
        const ProgramSet before = rig.set;
        // The line is spoiled after Watch, so the setup runs undisturbed and `before` is the set
        // an abandoned upload must leave in place.
        c.spoil(rig);
        ASSERT_TRUE(rig.RunProgram(&ProgramTransfer::ReadSBtClick));
        const std::string said = rig.notices.empty() ? "" : rig.notices.back();
        // Whatever the case allows, an upload that reports success has to match the controller
        // word for word.
        if (rig.programEnds.back() == ProgramTransferEnd::UploadDone) {
            EXPECT_NE(c.expect, Case::Unreliable);
            EXPECT_EQ(rig.set, HeldBy(kv7, Family::Kv7));
            continue;
        }
        EXPECT_NE(c.expect, Case::Saved) << said;
        if (c.expect == Case::Unreliable)
            EXPECT_NE(said.find(monitor::text::LineUnreliable), std::string::npos) << said;
        EXPECT_EQ(rig.set, before);
        EXPECT_TRUE(rig.view.At(control::ReadStation).Enabled.value_or(false));
        EXPECT_FALSE(rig.view.At(control::ProgressBar).Visible.value_or(true));
    }
}

// The download's writes name their register and value in their echoes; its read-back is the
// upload above, through the same line: it finds what was written.
TEST(ProgramTransferOnABadLine, AKv7DownloadIsReadBackAsWritten) {
    for (const bool rtu : {false, true}) {
        SCOPED_TRACE(rtu ? "RTU" : "ASCII");
        ProgramRig rig(rtu);
        rig.WithWireTime();
        rig.RequestLimitMs = 3'600'000;
        sim::Controller& kv7 = rig.Add(sim::Family::KV7, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.UploadPrograms());
        FillKv7Programs(kv7);
        const ProgramSet written = HeldBy(kv7, Family::Kv7);
        ASSERT_TRUE(rig.UploadPrograms());
        ASSERT_EQ(rig.set, written);
        // Changes one word in the controller, the set point of step 26, which was 152. Without
        // this the controller would already equal `written`, and a download that wrote nothing
        // would pass.
        ASSERT_TRUE(kv7.Poke(0x1234, 4321));
        // Replies are doubled from here on, so the set to be written was still read over a good
        // line.
        ReplayReplies(rig, Replay::Duplicate, 60);
        ASSERT_TRUE(rig.DownloadPrograms());
        EXPECT_EQ(HeldBy(kv7, Family::Kv7), written);
        ASSERT_TRUE(rig.UploadPrograms()) << (rig.notices.empty() ? "" : rig.notices.back());
        EXPECT_EQ(rig.set, written);
    }
}

// One register whose reply keeps failing, in turns silent, garbled, cut short and from
// another address: none of the poll cycle's counts of one kind reaches its limit, yet the
// fourth failure in a row of that request ends the upload as unreliable (the garbled reply
// also makes the upload start over once); the station stays monitored.
TEST(ProgramTransferOnABadLine, FourFailuresInARowOfOneRequestEndTheUpload) {
    ProgramRig rig;
    rig.WithWireTime();
    sim::Controller& kv7 = rig.Add(sim::Family::KV7, 1);
    ASSERT_TRUE(rig.Watch(0, 1));
    const sim::FaultKind turns[] = {sim::FaultKind::NoReply, sim::FaultKind::CorruptCheck,
                                    sim::FaultKind::Truncate, sim::FaultKind::WrongStation};
    int failed = 0;
    params::testing::BeforeEachRequest(rig, [&](const WireRequest& r) {
        // Each request for 0x1205 arms one fault of the next kind, and other registers are
        // answered normally.
        if (r.Function == 0x03 && r.Register == 0x1205)
            rig.line.Faults(kv7)->Rule(turns[failed++ % 4]).Count = 1;
    });
    ASSERT_TRUE(rig.RunProgram(&ProgramTransfer::ReadSBtClick));
    EXPECT_EQ(rig.programEnds.back(), ProgramTransferEnd::UploadAbandoned);
    EXPECT_GE(failed, 4);
    // The upper bound leaves room for one fresh start of the upload, but not for retries without
    // end.
    EXPECT_LE(failed, 8);
    ASSERT_FALSE(rig.notices.empty());
    EXPECT_NE(rig.notices.back().find(monitor::text::LineUnreliable), std::string::npos)
        << rig.notices.back();
    EXPECT_TRUE(rig.engine.Station(0).Running);
}

// A read that timed out may still be answered (a device server that holds the reply back):
// the same register is asked again, but the next one goes out only once that late answer has
// come and been dropped.
TEST(ProgramTransferOnABadLine, TheNextRegisterWaitsForTheLateAnswerOfTheOneBefore) {
    ProgramRig rig;
    rig.WithWireTime();
    sim::Controller& kv7 = rig.Add(sim::Family::KV7, 1);
    FillKv7Programs(kv7);
    ASSERT_TRUE(rig.Watch(0, 1));
    bool holdBack = false;
    std::int64_t lateAnswerAt = -1;
    params::testing::BeforeEachRequest(rig, [&](const WireRequest& r) {
        // Assigned at each request, so the flag is up just for the first read of 0x1209; once
        // lateAnswerAt is set, the repeated read is answered on time.
        holdBack = r.Function == 0x03 && r.Register == 0x1209 && lateAnswerAt < 0;
    });
    auto transmit = rig.line.Transmit;
    // The original function is captured by copy, because the wrapper replaces it and would
    // otherwise call itself. exchange clears the flag, so a single reply is delayed, and the time
    // it arrives is noted.
    rig.line.Transmit = [&, transmit](std::vector<std::uint8_t> bytes, std::int64_t delayMs) {
        if (std::exchange(holdBack, false)) {
            delayMs += 1100;
            lateAnswerAt = rig.clock.NowMs() + delayMs;
        }
        transmit(std::move(bytes), delayMs);
    };
    const std::size_t from = rig.port.Writes.size();
    ASSERT_TRUE(rig.UploadPrograms());
    EXPECT_EQ(rig.set, HeldBy(kv7, Family::Kv7));
    std::vector<WireRequest> reads;
    for (const WireRequest& r : rig.RequestsFrom(from))
        if (r.Register == 0x1209 || r.Register == 0x120A) reads.push_back(r);
    // One read that timed out, its repeat, and the next register, which may go out only after the
    // late answer's arrival.
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].Register, 0x1209);
    EXPECT_EQ(reads[1].Register, 0x1209);
    EXPECT_EQ(reads[2].Register, 0x120A);
    EXPECT_GT(reads[2].AtMs, lateAnswerAt);
}

// Another transfer that starts while a careful word waits for its quiet window: that word goes
// to no one, and the line goes on with the new transfer's reads.
TEST(ProgramTransferOnABadLine, ATransferStartedWhileAWordWaitsKeepsTheLineGoing) {
    // Counts the words it is given instead of storing them. Declared before the rig and so
    // destroyed after it, it outlives the engine it is handed to.
    struct Reader final : monitor::ProgramReader {
        void StoreProgramWord(monitor::MonitorEngine&, std::uint16_t) override { ++words; }
        int words = 0;
    } reader;
    ProgramRig rig;
    rig.WithWireTime();
    sim::Controller& kv7 = rig.Add(sim::Family::KV7, 1);
    FillKv7Programs(kv7);
    ASSERT_TRUE(rig.Watch(0, 1));
    ReplayReplies(rig, Replay::Duplicate, 60);
    ASSERT_TRUE(rig.programs.ReadSBtClick());
    // Doubled replies make the engine hold a word back until the line is quiet; the second
    // transfer has to start at exactly that moment.
    rig.clock.RunUntil([&] { return rig.engine.StaleFrames().Holding; }, 60'000);
    ASSERT_TRUE(rig.engine.StaleFrames().Holding);
    rig.engine.StartProgramUpload(reader, 0x1300, 1);
    rig.clock.RunUntil([&] { return reader.words > 0; }, 60'000);
    EXPECT_EQ(reader.words, 1);
    rig.engine.EndProgramUpload();
}

}  // namespace
}  // namespace korvex::programs
