#include <gtest/gtest.h>

#include <string>

#include "firmware/update_texts.h"
#include "link/catalogue.h"
#include "link/traffic.h"
#include "update_rig.h"

namespace korvex::firmware::testing {
namespace {

const link::PortSettings kBoot{1, "", 38400, 8, 1, link::Parity::None};

std::string Text(const Bytes& b) { return {b.begin(), b.end()}; }

TEST(UpdateSequence, KvmInItsBootLoaderTakesEveryRecordAndVerifies) {
    UpdateRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM);
    kvm.EnterBootLoader();
    const UpdateImage image = MakeImage(ImageModel::Kvm, 3);

    ASSERT_TRUE(rig.Start(image));
    EXPECT_EQ(rig.state.PortOwner, link::owner::Firmware);
    ASSERT_TRUE(rig.RunToEnd());

    // The first frame is the option-byte read, already at 38400 8N1.
    ASSERT_FALSE(rig.port.Writes.empty());
    EXPECT_EQ(rig.port.Writes[0].Bytes, (Bytes{0x01, 0x05, 0x00, 0x06}));
    EXPECT_EQ(rig.port.Writes[0].Settings, kBoot);
    // Exactly the three records, without their checksum bytes, then the verify frame with the
    // image checksum low byte first.
    const auto writes = rig.FramesOf(0x01);
    ASSERT_EQ(writes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Bytes(writes[i].begin() + 3, writes[i].end() - 1), image.Records[i]);
    const auto verify = rig.FramesOf(0x06);
    ASSERT_EQ(verify.size(), 1u);
    EXPECT_EQ(verify[0][3], image.Checksum & 0xFF);
    EXPECT_EQ(verify[0][4], image.Checksum >> 8);
    EXPECT_EQ(rig.port.Writes.back().Bytes, verify[0]);

    ASSERT_NE(kvm.Loader(), nullptr);
    EXPECT_EQ(kvm.Loader()->Records(), image.Records);
    EXPECT_TRUE(kvm.Loader()->Verified());
    EXPECT_EQ(rig.Results, std::vector<bool>{true});
    EXPECT_EQ(rig.Notices, std::vector<NoticeKind>{NoticeKind::DoneKvm});
    const UpdateView& v = rig.engine.View();
    EXPECT_EQ(v.ErrMess, link::msg::SoftwareUpdated);
    EXPECT_EQ(v.ErrMessColour, PanelColour::Lime);
    EXPECT_EQ(v.Progress, 100);
    EXPECT_TRUE(v.UpDateBtEnabled);
    EXPECT_TRUE(v.OpenBtEnabled);
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

// The traffic log of a KVN update: the Modbus steps in ASCII, then the boot loader's frames,
// each ended by the engine's verdict; a record write shows its head (length and header word)
// and nothing of its data or of the sum that would give the data away.
TEST(UpdateSequence, TheTrafficLogShowsEveryStepButNoRecordData) {
    UpdateRig rig;
    rig.Add(sim::Family::KVN);
    std::vector<link::TrafficRecord> records;
    const auto id =
        link::Traffic().AddListener([&](const link::TrafficRecord& r) { records.push_back(r); });
    const UpdateImage image = MakeImage(ImageModel::Kvn, 3);
    ASSERT_TRUE(rig.Start(image));
    ASSERT_TRUE(rig.RunToEnd());
    link::Traffic().RemoveListener(id);

    // Identification, unlock, boot-loader entry, option bytes, erase, prepare, three records,
    // verify.
    ASSERT_EQ(records.size(), 10u);
    for (const auto& r : records) {
        EXPECT_EQ(r.Source, link::TrafficSource::Firmware);
        EXPECT_EQ(r.Outcome, link::TrafficOutcome::Good);
    }
    EXPECT_EQ(records[0].Framing, link::TrafficFraming::Ascii);
    EXPECT_EQ(records[2].Framing, link::TrafficFraming::Ascii);
    EXPECT_EQ(records[3].Framing, link::TrafficFraming::BootLoader);
    for (std::size_t i = 0; i < 3; ++i) {
        const link::TrafficFrame& f = records[6 + i].Request;
        ASSERT_EQ(f.Bytes.size(), 3 + image.Records[i].size() + 1);
        EXPECT_EQ(Bytes(f.Bytes.begin() + 3, f.Bytes.begin() + 6),
                  Bytes(image.Records[i].begin(), image.Records[i].begin() + 3));
        for (std::size_t b = 0; b < f.Bytes.size(); ++b) {
            EXPECT_EQ(f.IsHidden(b), b >= 6) << "record " << i << " byte " << b;
            if (b >= 6) EXPECT_EQ(f.Bytes[b], 0);
        }
    }
    EXPECT_TRUE(records[9].Request.Hidden.empty());  // the verify frame is shown whole
}

// The identification request of station 7 in ASCII: function 67, three words at 0012, LRC 7D.
const std::string kIdentify7 = ":0767001200037D\r\n";

TEST(UpdateSequence, KvnIsTalkedIntoItsBootLoaderInAsciiAndRunsAgainAfterwards) {
    UpdateRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN, 7);
    const UpdateImage image = MakeImage(ImageModel::Kvn, 2);

    ASSERT_TRUE(rig.Start(image, 7));
    ASSERT_TRUE(rig.RunToEnd());

    // The station is identified first; only then the unlock and the boot-loader entry.
    ASSERT_GE(rig.port.Writes.size(), 4u);
    const link::PortSettings link{1, "", 9600, 7, 1, link::Parity::Even};
    EXPECT_EQ(Text(rig.port.Writes[0].Bytes), kIdentify7);
    EXPECT_EQ(rig.port.Writes[0].Settings, link);
    EXPECT_EQ(Text(rig.port.Writes[1].Bytes), ModbusStepText(7, 0x472A, 0x5A5A));
    EXPECT_EQ(rig.port.Writes[1].Bytes.size(), 17u);
    EXPECT_EQ(Text(rig.port.Writes[2].Bytes), ModbusStepText(7, 0x474F, 0xA5A5));
    EXPECT_EQ(rig.port.Writes[1].Settings, link);
    EXPECT_EQ(rig.port.Writes[3].Bytes, (Bytes{0x01, 0x05, 0x00, 0x06}));
    EXPECT_EQ(rig.port.Writes[3].Settings, kBoot);

    EXPECT_EQ(rig.Results, std::vector<bool>{true});
    EXPECT_EQ(rig.Notices,
              (std::vector<NoticeKind>{NoticeKind::BeforeBootLoader, NoticeKind::DoneKvn}));
    EXPECT_EQ(kvn.Loader()->Records(), image.Records);
    // Out of its boot loader, the KVN answers Modbus again.
    rig.clock.AdvanceBy(100);
    EXPECT_FALSE(kvn.InBootLoader());
    // The port is back on the link settings, closed.
    EXPECT_EQ(rig.port.Settings().Baud, 9600);
    EXPECT_FALSE(rig.port.IsOpen());
}

// A KVN that does not answer (here: one already in its boot loader, on an RTU link that cannot
// read the ASCII steps) still gets the boot-loader sequence; a station that does not say who it
// is gets no Modbus write.
TEST(UpdateSequence, SilentKvnStillGetsTheBootLoaderSequence) {
    UpdateRig rig(/*rtu=*/true);
    sim::Controller& kvn = rig.Add(sim::Family::KVN, 3);
    kvn.EnterBootLoader();

    ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvn, 2), 3));
    ASSERT_TRUE(rig.RunToEnd());

    // The identification, in ASCII whatever the link's framing, waits its 36 ticks; the boot
    // loader's sequence follows at once.
    ASSERT_GE(rig.port.Writes.size(), 2u);
    EXPECT_EQ(Text(rig.port.Writes[0].Bytes), ":03670012000381\r\n");
    EXPECT_EQ(rig.port.Writes[1].Bytes, (Bytes{0x01, 0x05, 0x00, 0x06}));
    EXPECT_EQ(rig.port.Writes[1].Settings, kBoot);
    EXPECT_GE(rig.port.Writes[1].AtMs - rig.port.Writes[0].AtMs, 36 * link::kTickMs);
    EXPECT_EQ(rig.Results, std::vector<bool>{true});
}

// A KVN image sent to a station of another family: on a KVM or a KV7 the unlock's register
// pair clears the input adjustments, so nothing but the identification may reach it. A reply
// that identifies no family is no KVN either.
TEST(UpdateSequence, AStationThatIsNoKvnGetsNoWrite) {
    const struct {
        const char* Name;
        sim::Family Family;
        bool Corrupt;  // the station's answer to the identification has a wrong LRC
        std::string Text;
    } cases[] = {
        {"KVM", sim::Family::KVM, false, "站号 5 是 KVM, 不是更新档案的机种 KVN: 未写入任何资料"},
        {"KV7", sim::Family::KV7, false, "站号 5 是 KV7, 不是更新档案的机种 KVN: 未写入任何资料"},
        {"KVL", sim::Family::KVL, false, "站号 5 是 KVL, 不是更新档案的机种 KVN: 未写入任何资料"},
        {"KVN with a wrong LRC", sim::Family::KVN, true,
         "站号 5 的回应不是 KVN 的识别资料: 未写入任何资料"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        UpdateRig rig;
        sim::Controller& station = rig.Add(c.Family, 5);
        if (c.Corrupt) rig.line.Faults(station)->Rule(sim::FaultKind::CorruptCheck).Count = 1;

        ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvn, 2), 5));
        ASSERT_TRUE(rig.RunToEnd());

        ASSERT_EQ(rig.port.Writes.size(), 1u);
        EXPECT_EQ(Text(rig.port.Writes[0].Bytes), ":0567001200037F\r\n");
        EXPECT_EQ(rig.line.CountersOf(station).Heard, 1);
        EXPECT_EQ(rig.line.CountersOf(station).Answered, 1);
        EXPECT_FALSE(station.InBootLoader());
        const UpdateView& v = rig.engine.View();
        EXPECT_EQ(v.ErrMess, c.Text);
        EXPECT_EQ(v.ErrMessColour, PanelColour::Red);
        EXPECT_TRUE(v.UpDateBtEnabled);
        EXPECT_EQ(rig.engine.Stage(), stage::Aborted);
        EXPECT_EQ(rig.Results, std::vector<bool>{false});
        EXPECT_FALSE(rig.port.IsOpen());
        EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    }
}

// The port cannot take the boot loader's 38400 8N1 after the KVN started its loader: the
// message names the device, and a device that went away is said to be lost, once.
TEST(UpdateSequence, APortThatCannotSwitchToTheBootLoaderIsNamed) {
    const struct {
        const char* Name;
        bool Lost;
        std::string Text;
    } cases[] = {
        {"line cut", true, "sim:line 设备已断线"},
        {"settings refused", false,
         std::string(link::msg::kFirmwareErrorTexts[2]) + ": sim:line" +
             std::string(own::SwitchRefused)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        UpdateRig rig;
        rig.Add(sim::Family::KVN);
        rig.port.RefuseSettings = [&](const link::PortSettings& s) {
            if (s.Baud != 38400) return false;
            if (c.Lost) rig.port.Disconnect();
            return true;
        };
        ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvn, 2)));
        ASSERT_TRUE(rig.RunToEnd());
        EXPECT_EQ(rig.engine.View().ErrMess, c.Text);
        EXPECT_EQ(rig.engine.View().ErrMessColour, PanelColour::Red);
        EXPECT_EQ(rig.Results, std::vector<bool>{false});
        EXPECT_TRUE(rig.FramesOf(0x05).empty());
        EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    }
}

TEST(UpdateSequence, StrayBytesBeforeEachReplyAreSkipped) {
    UpdateRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM);
    kvm.EnterBootLoader();
    rig.line.Faults(kvm)->Rule(sim::FaultKind::StrayBytes).Probability = 1.0;
    const UpdateImage image = MakeImage(ImageModel::Kvm, 3);

    ASSERT_TRUE(rig.Start(image));
    ASSERT_TRUE(rig.RunToEnd());

    EXPECT_GT(rig.line.Counters().InjectedOf(sim::FaultKind::StrayBytes), 4);
    EXPECT_EQ(rig.Results, std::vector<bool>{true});
    EXPECT_EQ(kvm.Loader()->Records(), image.Records);
}

TEST(UpdateSequence, RefusedEraseAbortsBeforeAnyRecord) {
    UpdateRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM);
    kvm.EnterBootLoader();
    // The loader's own answer comes long after this refusal.
    sim::OperationTimes slow = kvm.Times();
    slow.EraseMs = 50'000;
    kvm.SetOperationTimes(slow);
    auto toLine = rig.port.OnProgramWrite;
    rig.port.OnProgramWrite = [&](std::span<const std::uint8_t> b, const link::PortSettings& s) {
        toLine(b, s);
        if (b.size() == 5 && b[1] == 0x03) rig.port.DeliverToProgram(Bytes{1, 3, 1, 0x10, 0x15}, 5);
    };

    ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvm, 3)));
    ASSERT_TRUE(rig.RunToEnd());

    EXPECT_EQ(rig.FramesOf(0x03).front(), (Bytes{0x01, 0x03, 0x01, 0x01, 0x06}));
    EXPECT_TRUE(rig.FramesOf(0x01).empty());
    EXPECT_EQ(rig.engine.View().ErrMess, link::msg::kFirmwareErrorTexts[4]);
    EXPECT_EQ(rig.engine.View().ErrMessColour, PanelColour::Red);
    EXPECT_EQ(rig.engine.Stage(), stage::Aborted);
    EXPECT_EQ(rig.Results, std::vector<bool>{false});
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
}

TEST(UpdateSequence, OptionByteMismatchStopsBeforeTheEraseNamingTheSetting) {
    UpdateRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM);  // answers AA 55
    kvm.EnterBootLoader();
    rig.state.ControllerWords.OptionBytes = {0xAA, 0x56};

    ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvm, 3)));
    ASSERT_TRUE(rig.RunToEnd());

    EXPECT_TRUE(rig.FramesOf(0x03).empty());
    EXPECT_FALSE(kvm.Loader()->Erased());
    const std::string& text = rig.engine.View().ErrMess;
    EXPECT_EQ(text.rfind(link::msg::kFirmwareErrorTexts[3], 0), 0u) << text;
    EXPECT_NE(text.find("OptionBytes"), std::string::npos) << text;
    EXPECT_NE(text.find("AA 55"), std::string::npos) << text;
    EXPECT_NE(text.find("AA 56"), std::string::npos) << text;
}

TEST(UpdateSequence, EraseTimeOutAbortsAndTheNextAttemptWaitsLonger) {
    UpdateRig rig;
    sim::Controller& kvm = rig.Add(sim::Family::KVM);
    kvm.EnterBootLoader();
    sim::OperationTimes slow = kvm.Times();
    slow.EraseMs = 1500 * link::kTickMs;  // past 1080 ticks, inside 2160
    kvm.SetOperationTimes(slow);
    const UpdateImage image = MakeImage(ImageModel::Kvm, 2);

    ASSERT_TRUE(rig.Start(image));
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.engine.View().ErrMess, link::msg::ReceiveTimeOut);
    EXPECT_EQ(rig.engine.EraseAllowance(), 1080);

    // The allowance belongs to the program's port, not to the window: a window opened again
    // on the same port waits the longer time. The controller is still in its boot loader
    // (once its late answer to the first erase is out).
    rig.engine.FormClose();
    rig.clock.AdvanceBy(60'000);
    UpdateEngine again(rig.state, rig.router);
    rig.Wire(again);
    again.FormShow();
    again.SetImage(image);
    ASSERT_TRUE(again.UpDateBtClick(1));
    ASSERT_TRUE(rig.clock.RunUntil([&] { return !again.Running(); }, 600'000));
    EXPECT_EQ(again.View().ErrMess, link::msg::SoftwareUpdated);
    EXPECT_EQ(again.EraseAllowance(), 1080);
    EXPECT_EQ(kvm.Loader()->Records(), image.Records);
}

TEST(UpdateSequence, ClosingMidUpdateStopsAndFreesThePort) {
    UpdateRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN);
    rig.HoldNotice = true;
    const link::PortSettings before = rig.port.Settings();

    ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvn, 3)));
    ASSERT_TRUE(rig.clock.RunUntil([&] { return !rig.Notices.empty(); }, 60'000));
    EXPECT_EQ(rig.port.Settings().Baud, 38400);
    const std::size_t written = rig.port.Writes.size();

    rig.engine.FormClose();
    EXPECT_FALSE(rig.engine.Running());
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.port.Settings(), before);
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    EXPECT_EQ(rig.engine.View().ErrMess, own::UpdateStopped);
    // The notice closing afterwards starts nothing.
    rig.Held();
    rig.clock.AdvanceBy(60'000);
    EXPECT_EQ(rig.port.Writes.size(), written);
    EXPECT_FALSE(kvn.Loader()->Erased());
}

TEST(UpdateSequence, ADeviceThatGoesAwayEndsTheUpdateAndIsStillReported) {
    UpdateRig rig;
    rig.engine.FormClose();
    std::vector<std::string> reported;
    rig.router.PortLost = [&](const link::PortError& e) { reported.push_back(e.Message); };
    rig.engine.FormShow();
    rig.Add(sim::Family::KVM).EnterBootLoader();
    ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvm, 30)));
    ASSERT_TRUE(rig.clock.RunUntil([&] { return rig.FramesOf(0x01).size() >= 3; }, 600'000));

    rig.port.Disconnect();
    EXPECT_FALSE(rig.engine.Running());
    EXPECT_EQ(rig.Results, std::vector<bool>{false});
    EXPECT_EQ(rig.engine.View().ErrMessColour, PanelColour::Red);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(rig.engine.View().ErrMess, reported[0]);
    EXPECT_EQ(rig.state.PortOwner, link::owner::None);
    // Closing the window gives the port's report back to whoever had it.
    rig.engine.FormClose();
    rig.router.PortLost(link::PortError{});
    EXPECT_EQ(reported.size(), 2u);
}

TEST(UpdateSequence, UnansweredStepsAndFailuresAbortWithTheirText) {
    // An echo that differs (an exception reply to the unlock write, after the station
    // identified as a KVN).
    UpdateRig rig;
    sim::Controller& kvn = rig.Add(sim::Family::KVN);
    rig.engine.StageSent = [&](int stage) {
        if (stage == stage::Unlock) rig.line.Faults(kvn)->Rule(sim::FaultKind::Exception).Count = 1;
    };
    ASSERT_TRUE(rig.Start(MakeImage(ImageModel::Kvn, 1)));
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.engine.View().ErrMess, link::msg::kFirmwareErrorTexts[2]);
    EXPECT_EQ(rig.port.Writes.size(), 2u);

    // A boot-loader reply whose checksum is wrong.
    UpdateRig bad;
    sim::Controller& kvm = bad.Add(sim::Family::KVM);
    kvm.EnterBootLoader();
    bad.line.Faults(kvm)->Rule(sim::FaultKind::CorruptCheck).Count = 1;
    ASSERT_TRUE(bad.Start(MakeImage(ImageModel::Kvm, 1)));
    ASSERT_TRUE(bad.RunToEnd());
    EXPECT_EQ(bad.engine.View().ErrMess, link::msg::ReceivedChecksumError);
    EXPECT_EQ(bad.port.Writes.size(), 1u);
}

TEST(UpdateSequence, ImagesThatCannotBeWrittenAreRefusedBeforeTheControllerIsTouched) {
    UpdateImage empty = MakeImage(ImageModel::Kvm, 0);
    UpdateImage wrongSum = MakeImage(ImageModel::Kvm, 2);
    ++wrongSum.Checksum;
    UpdateImage shortRecord = MakeImage(ImageModel::Kvm, 2);
    shortRecord.Records[1].pop_back();
    UpdateImage tooLong = MakeImage(ImageModel::Kvm, 1, 32);
    UpdateImage unknown = MakeImage(ImageModel::Unknown, 1);
    struct Case {
        const char* name;
        const UpdateImage& image;
        std::string_view text;
    } cases[] = {
        {"no records", empty, kNoRecordsText},
        {"checksum", wrongSum, link::msg::ProgramChecksumError},
        {"record shorter than its length", shortRecord, link::msg::kFirmwareErrorTexts[0]},
        {"record longer than 31", tooLong, link::msg::kFirmwareErrorTexts[0]},
        {"unknown model", unknown, link::msg::kFirmwareErrorTexts[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRig rig;
        rig.Add(sim::Family::KVM).EnterBootLoader();
        rig.engine.SetImage(c.image);
        EXPECT_FALSE(rig.engine.View().UpDateBtEnabled);
        EXPECT_FALSE(rig.engine.UpDateBtClick(1));
        EXPECT_EQ(rig.engine.View().ErrMess, c.text);
        EXPECT_TRUE(rig.port.Writes.empty());
        EXPECT_EQ(rig.port.OpenCount, 0);
    }
}

// A COM number is named as the window always named it; a device path given instead (a
// pseudo-terminal, a tcp:// or rfc2217:// line) has no COM number, and its own failure is told.
TEST(UpdateSequence, PortThatCannotOpenSaysSoAndLeavesThePortFree) {
    const struct {
        const char* Name;
        std::optional<std::string> Path;
        std::string Text;
    } cases[] = {
        {"COM number", std::nullopt, "COM Port 1 不存在 !"},
        {"device path", "/dev/pts/77", "sim:line: no such device"},
        {"tcp line", "tcp://127.0.0.1:7", "sim:line: no such device"},
        {"rfc2217 line", "rfc2217://127.0.0.1:7", "sim:line: no such device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        UpdateRig rig;
        std::vector<std::string> reported;
        rig.engine.PortFailed = [&](const link::PortError& e) { reported.push_back(e.Message); };
        rig.engine.DevicePathOverride = c.Path;
        rig.port.FailOpenWith(link::PortErrorKind::NoSuchDevice);
        rig.engine.SetImage(MakeImage(ImageModel::Kvn, 1));
        EXPECT_FALSE(rig.engine.UpDateBtClick(1));
        EXPECT_EQ(rig.engine.View().ErrMess, c.Text);
        EXPECT_EQ(reported.size(), 1u);
        EXPECT_FALSE(rig.engine.View().UpDateBtEnabled);
        EXPECT_EQ(rig.state.PortOwner, link::owner::None);
        EXPECT_TRUE(rig.port.Writes.empty());
    }
}

}  // namespace
}  // namespace korvex::firmware::testing
