#include <gtest/gtest.h>

#include <functional>

#include "link/catalogue.h"
#include "link/clock.h"
#include "link/main_port_router.h"
#include "shell/tester_frame.h"
#include "shell/tester_session.h"
#include "sim/sim_port.h"

namespace korvex::shell {
namespace {

TesterFields Fields(TesterCommand command, std::string station, std::string reg, std::string len,
                    std::array<std::string, 8> words = {}) {
    TesterFields f;
    f.Command = command;
    f.Station = std::move(station);
    f.Register = std::move(reg);
    f.DataLen = std::move(len);
    f.DataWords = std::move(words);
    return f;
}

TEST(TesterFrame, BuildsTheFramesOfEachCommand) {
    struct Case {
        const char* name;
        TesterFields fields;
        bool rtu;
        const char* sendEdit;
        const char* chkSum;
    };
    TesterFields user =
        Fields(TesterCommand::UserDefined, "01", "4701", "", {"0001", "0002", "", "0004"});
    user.UserCmd = "10";
    const Case cases[] = {
        {"read registers", Fields(TesterCommand::ReadRegisters, "01", "4701", "1"), false,
         ":010347010001B3", "B3"},
        {"read registers RTU", Fields(TesterCommand::ReadRegisters, "01", "4701", "1"), true,
         " 010347010001C17E", "C17E"},
        {"write bit 0", Fields(TesterCommand::WriteBit, "01", "0010", "0"), false, ":010500100000",
         nullptr},
        {"write bit other", Fields(TesterCommand::WriteBit, "01", "0010", "7"), false,
         ":01050010FF00", nullptr},
        {"write register", Fields(TesterCommand::WriteRegister, "1", "4701", "FA"), false,
         ":0106470100FA", nullptr},
        {"read bits", Fields(TesterCommand::ReadBits, "02", "0", "10"), false, ":020200000010",
         nullptr},
        {"user-defined stops at the first empty word", user, false, ":0110470100010002", nullptr},
    };
    for (const auto& c : cases) {
        const TesterBuild b = BuildTesterFrame(c.fields, c.rtu);
        ASSERT_TRUE(b.Frame) << c.name;
        const std::string& s = b.Frame->SendEdit;
        EXPECT_EQ(s.substr(0, std::string(c.sendEdit).size()), c.sendEdit) << c.name;
        if (c.chkSum) {
            EXPECT_EQ(b.Frame->ChkSum, c.chkSum) << c.name;
        }
        // The checksum digits close the frame.
        EXPECT_EQ(s.substr(s.size() - b.Frame->ChkSum.size()), b.Frame->ChkSum) << c.name;
    }
    // Exact lengths where the prefix check above leaves room.
    EXPECT_EQ(BuildTesterFrame(cases[2].fields, false).Frame->SendEdit.size(),
              15u);  // ":" 12 digits + LRC
    EXPECT_EQ(BuildTesterFrame(user, false).Frame->SendEdit,
              ":01104701"
              "0001"
              "0002" +
                  BuildTesterFrame(user, false).Frame->ChkSum);
}

TEST(TesterFrame, WriteSeveralWithCountNineSendsEightWords) {
    const auto f = Fields(TesterCommand::WriteRegisters, "01", "4700", "9",
                          {"1111", "", "3333", "4444", "5555", "6666", "7777", "8888"});
    const auto b = BuildTesterFrame(f, false);
    ASSERT_TRUE(b.Frame);
    EXPECT_EQ(b.Frame->SendEdit.substr(0, 51 - 4),
              ":01104700000910"
              "1111"
              "0000"
              "3333"
              "4444"
              "5555"
              "6666"
              "7777"
              "8888");
}

TEST(TesterFrame, IncompleteOrInvalidFieldsBuildNothing) {
    EXPECT_FALSE(
        BuildTesterFrame(Fields(TesterCommand::ReadRegisters, "", "4701", "1"), false).Frame);
    EXPECT_FALSE(
        BuildTesterFrame(Fields(TesterCommand::ReadRegisters, "01", "", "1"), false).Frame);
    EXPECT_FALSE(
        BuildTesterFrame(Fields(TesterCommand::ReadRegisters, "01", "4701", ""), false).Frame);
    EXPECT_FALSE(
        BuildTesterFrame(Fields(TesterCommand::ReadRegisters, "G1", "4701", "1"), false).Frame);
    EXPECT_FALSE(
        BuildTesterFrame(Fields(TesterCommand::WriteRegisters, "01", "4701", "2"), false).Frame);
    TesterFields none = Fields(TesterCommand::ReadRegisters, "01", "4701", "1");
    none.Command.reset();
    EXPECT_FALSE(BuildTesterFrame(none, false).Frame);

    const auto bad =
        BuildTesterFrame(Fields(TesterCommand::WriteRegisters, "01", "4701", "A", {"0001"}), false);
    EXPECT_FALSE(bad.Frame);
    EXPECT_NE(bad.ConversionError.find("'A'"), std::string::npos);
}

TEST(TesterFrame, LabelsAndLimitsFollowTheCommand) {
    EXPECT_EQ(DataLenLabel(TesterCommand::ReadRegisters), "读取资料长度");
    EXPECT_EQ(DataLenLabel(TesterCommand::WriteRegister), "写入资料内容");
    EXPECT_EQ(DataLenLabel(TesterCommand::ReadBits), "读取位长度");
    EXPECT_EQ(DataLenLabel(TesterCommand::WriteBit), "资料内容");
    EXPECT_EQ(DataLenLimit(TesterCommand::WriteRegister), 4u);
    EXPECT_EQ(DataLenLimit(TesterCommand::ReadBits), 2u);
    EXPECT_EQ(DataLenLimit(TesterCommand::WriteRegisters), 1u);
    EXPECT_TRUE(ShowsDataWords(TesterCommand::UserDefined));
    EXPECT_FALSE(ShowsDataWords(TesterCommand::WriteBit));
}

struct SessionFixture : ::testing::Test {
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock, "sim:tester"};
    link::MainPortRouter router{state, port};
    TesterSession session{state, router};
    bool timer1 = false;
    link::Scheduler::TaskId timer1Task = 0;
    std::vector<link::TesterOutcome> ended;

    void SetUp() override {
        state.LinkSettings.Word = 548;
        link::DecodeLinkSettings(state.LinkSettings);
        session.SetTimer1 = [this](bool on, int interval) {
            timer1 = on;
            clock.Cancel(timer1Task);
            if (on) ScheduleTimer1(interval);
        };
        session.ExchangeEnded = [this](link::TesterOutcome o) { ended.push_back(o); };
        session.Fields = Fields(TesterCommand::ReadRegisters, "01", "4701", "1");
        session.FieldsChanged();
    }
    void ScheduleTimer1(int interval) {
        timer1Task = clock.Schedule(interval, [this, interval] {
            session.Timer1Timer();
            if (timer1) ScheduleTimer1(interval);
        });
    }
    std::string Sent(std::size_t i) const {
        return std::string(port.Writes.at(i).Bytes.begin(), port.Writes.at(i).Bytes.end());
    }
};

TEST_F(SessionFixture, AnEditedFrameIsSentAsEditedWithItsOldChecksum) {
    session.SetSendEdit(":010347010002B3");
    ASSERT_EQ(session.SendBtClick(), TesterSession::SendResult::Sent);
    EXPECT_EQ(state.PortOwner, link::owner::Tester);
    EXPECT_EQ(Sent(0), ":010347010002B3\r\n");
    EXPECT_EQ(port.Writes[0].Settings.Parity, link::Parity::Even);
    EXPECT_EQ(port.Writes[0].Settings.DataBits, 7);
    // A second click while waiting does nothing.
    EXPECT_EQ(session.SendBtClick(), TesterSession::SendResult::Ignored);
    clock.AdvanceBy(18 * link::kTickMs);
    EXPECT_EQ(session.RcvEdit, "接收资料愈时 !");
    EXPECT_EQ(ended, std::vector<link::TesterOutcome>{link::TesterOutcome::TimeOut});
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SessionFixture, RepeatSendsEvery1500MsUntilStopped) {
    port.OnProgramWrite = [this](std::span<const std::uint8_t>, const link::PortSettings&) {
        port.DeliverToProgram(":0103020000FA\r\n", 40);
    };
    ASSERT_EQ(session.RSendBtClick(), TesterSession::SendResult::Sent);
    EXPECT_EQ(session.RSendBtCaption, "停止");
    EXPECT_FALSE(session.SendBtEnabled);
    clock.AdvanceBy(4600);
    // Sends at 0, 1500, 3000 and 4500 ms.
    ASSERT_EQ(port.Writes.size(), 4u);
    EXPECT_EQ(port.Writes[3].AtMs - port.Writes[2].AtMs, 1500);
    EXPECT_EQ(session.RcvEdit, ":0103020000FA");
    EXPECT_TRUE(port.IsOpen());

    session.RSendBtClick();
    EXPECT_EQ(session.RSendBtCaption, "重复传送");
    EXPECT_TRUE(session.SendBtEnabled);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(state.PortOwner, link::owner::None);
    clock.AdvanceBy(5000);
    EXPECT_EQ(port.Writes.size(), 4u);
}

TEST_F(SessionFixture, APortInUseElsewhereIsNotTouched) {
    state.PortOwner = link::owner::Monitor;
    EXPECT_EQ(session.SendBtClick(), TesterSession::SendResult::Ignored);
    EXPECT_TRUE(port.Writes.empty());
    EXPECT_EQ(state.PortOwner, link::owner::Monitor);
}

TEST_F(SessionFixture, AFailedOpenReportsTheDeviceAndFreesThePort) {
    port.FailOpenWith(link::PortErrorKind::PermissionDenied);
    std::vector<link::PortError> failures;
    session.PortFailed = [&](const link::PortError& e) { failures.push_back(e); };
    link::PortError error;
    EXPECT_EQ(session.SendBtClick(&error), TesterSession::SendResult::PortError);
    EXPECT_EQ(error.Kind, link::PortErrorKind::PermissionDenied);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_FALSE(session.Waiting());
}

TEST_F(SessionFixture, FieldsThatNoLongerGiveAFrameLeaveNothingToSend) {
    struct Case {
        const char* name;
        std::function<void(TesterFields&)> change;
    };
    const Case cases[] = {
        // PadHexEntry keeps no digit of "0G": the old frame would go to station 00, a broadcast.
        {"station 0G", [](TesterFields& f) { f.Station = "0G"; }},
        {"register 47G1", [](TesterFields& f) { f.Register = "47G1"; }},
        {"write several without a data word",
         [](TesterFields& f) { f.Command = TesterCommand::WriteRegisters; }},
        {"user-defined code XY",
         [](TesterFields& f) {
             f.Command = TesterCommand::UserDefined;
             f.UserCmd = "XY";
         }},
        {"count emptied", [](TesterFields& f) { f.DataLen.clear(); }},
    };
    for (const Case& c : cases) {
        session.Fields = Fields(TesterCommand::ReadRegisters, "01", "4701", "1");
        session.FieldsChanged();
        ASSERT_FALSE(session.SendEdit.empty()) << c.name;
        c.change(session.Fields);
        session.FieldsChanged();
        EXPECT_EQ(session.SendEdit, "") << c.name;
        EXPECT_EQ(session.SChkSum, "") << c.name;
        EXPECT_EQ(session.SendBtClick(), TesterSession::SendResult::Ignored) << c.name;
        EXPECT_EQ(session.RSendBtClick(), TesterSession::SendResult::Ignored) << c.name;
    }
    EXPECT_TRUE(port.Writes.empty());
    EXPECT_FALSE(session.Repeating());
}

TEST_F(SessionFixture, AnExchangeThatCannotStartEmptiesTheOldReplyAndSaysWhy) {
    struct Case {
        const char* name;
        int word;                  // the link settings word
        link::PortErrorKind open;  // how the device answers the open
        link::PortErrorKind kind;  // what the operator is told
        const char* part;          // of the message
    };
    const Case cases[] = {
        // Baud index 5 at the first decode leaves no rate: the port is not even tried.
        {"baud index 5", 0x0254, link::PortErrorKind::None, link::PortErrorKind::BadSettings,
         "波特率索引 5"},
        {"device busy", 548, link::PortErrorKind::Busy, link::PortErrorKind::Busy, "sim:tester"},
    };
    for (const Case& c : cases) {
        link::ProgramState fresh;
        fresh.LinkSettings.Word = c.word;
        link::DecodeLinkSettings(fresh.LinkSettings);
        state.LinkSettings = fresh.LinkSettings;
        port.FailOpenWith(c.open);
        session.RcvEdit = ":01030200FA02";  // the answer to an earlier request
        state.ReceiveText = session.RcvEdit;
        std::vector<link::PortError> told;
        session.PortFailed = [&](const link::PortError& e) { told.push_back(e); };
        link::PortError error;
        EXPECT_EQ(session.SendBtClick(&error), TesterSession::SendResult::PortError) << c.name;
        EXPECT_EQ(error.Kind, c.kind) << c.name;
        EXPECT_NE(error.Message.find(c.part), std::string::npos) << error.Message;
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_EQ(told[0].Message, error.Message) << c.name;
        EXPECT_EQ(session.RcvEdit, "") << c.name;
        EXPECT_EQ(state.ReceiveText, "") << c.name;
        EXPECT_EQ(state.PortOwner, link::owner::None) << c.name;
        EXPECT_FALSE(port.IsOpen()) << c.name;
    }
    EXPECT_TRUE(port.Writes.empty());
}

TEST_F(SessionFixture, ClosingThePanelWhileRepeatingEndsEverything) {
    ASSERT_EQ(session.RSendBtClick(), TesterSession::SendResult::Sent);
    clock.AdvanceBy(100);  // the first request is out, its reply pending
    ASSERT_TRUE(session.Waiting());
    port.DeliverToProgram(":01030200FA02\r\n", 400);  // arrives after the close
    session.SExitBtClick();
    EXPECT_FALSE(session.Repeating());
    EXPECT_FALSE(session.Waiting());
    EXPECT_FALSE(timer1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(state.PortOwner, link::owner::None);
    EXPECT_EQ(session.RSendBtCaption, "重复传送");
    EXPECT_TRUE(session.SendBtEnabled);
    clock.AdvanceBy(5000);
    EXPECT_EQ(port.Writes.size(), 1u);
    EXPECT_EQ(session.RcvEdit, "");
    EXPECT_TRUE(ended.empty());

    // The port held by another window is left to it.
    state.PortOwner = link::owner::Monitor;
    session.SExitBtClick();
    EXPECT_EQ(state.PortOwner, link::owner::Monitor);
}

TEST_F(SessionFixture, StopWhileAReplyIsPendingEndsWithThatExchange) {
    struct Case {
        const char* name;
        const char* reply;  // nullptr: none comes
        link::TesterOutcome outcome;
        const char* shown;
    };
    const Case cases[] = {
        {"reply", ":01030200FA02\r\n", link::TesterOutcome::Reply, ":01030200FA02"},
        {"time-out", nullptr, link::TesterOutcome::TimeOut, "接收资料愈时 !"},
    };
    for (const Case& c : cases) {
        ended.clear();
        port.Writes.clear();
        ASSERT_EQ(session.RSendBtClick(), TesterSession::SendResult::Sent) << c.name;
        clock.AdvanceBy(100);
        ASSERT_TRUE(session.Waiting()) << c.name;
        session.RSendBtClick();  // "停止"
        EXPECT_EQ(session.RSendBtCaption, "重复传送") << c.name;
        EXPECT_FALSE(timer1) << c.name;
        // The outstanding request keeps its port until its exchange ends.
        EXPECT_TRUE(port.IsOpen()) << c.name;
        EXPECT_EQ(state.PortOwner, link::owner::Tester) << c.name;
        if (c.reply) port.DeliverToProgram(c.reply, 50);
        clock.AdvanceBy(5000);
        EXPECT_EQ(ended, std::vector<link::TesterOutcome>{c.outcome}) << c.name;
        EXPECT_EQ(session.RcvEdit, c.shown) << c.name;
        EXPECT_FALSE(port.IsOpen()) << c.name;
        EXPECT_EQ(state.PortOwner, link::owner::None) << c.name;
        EXPECT_EQ(port.Writes.size(), 1u) << c.name;
    }
}

}  // namespace
}  // namespace korvex::shell
