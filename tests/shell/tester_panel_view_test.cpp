#include "shell/tester_panel_view.h"

#include <gtest/gtest.h>

#include "link/catalogue.h"
#include "sim/sim_port.h"

namespace korvex::shell {
namespace {

struct ViewFixture : ::testing::Test {
    link::ManualClock clock;
    link::ProgramState state;
    sim::SimPort port{clock};
    link::MainPortRouter router{state, port};
    TesterSession session{state, router};

    void SetUp() override {
        state.LinkSettings.Word = 548;
        link::DecodeLinkSettings(state.LinkSettings);
    }

    const ControlState& Of(const ControlStates& v, const char* name) {
        const ControlState* s = FindControl(v, name);
        EXPECT_NE(s, nullptr) << name;
        static const ControlState none;
        return s ? *s : none;
    }
};

TEST_F(ViewFixture, LabelLimitAndFieldsFollowTheCommand) {
    struct Case {
        TesterCommand command;
        const char* label;
        int limit;
        bool dataLenShown;
        bool userCmdShown;
        bool wordsShown;
    };
    const Case cases[] = {
        {TesterCommand::ReadRegisters, "读取资料长度", 1, true, false, false},
        {TesterCommand::WriteRegister, "写入资料内容", 4, true, false, false},
        {TesterCommand::WriteRegisters, "读取资料长度", 1, true, false, true},
        {TesterCommand::ReadBits, "读取位长度", 2, true, false, false},
        {TesterCommand::WriteBit, "资料内容", 1, true, false, false},
        {TesterCommand::UserDefined, "资料", 1, false, true, true},
    };
    for (const Case& c : cases) {
        session.SCmdBoxSelect(c.command);
        const ControlStates v = TesterPanelView(session);
        const int i = static_cast<int>(c.command);
        EXPECT_EQ(Of(v, "DataLenLb").Text, c.label) << i;
        EXPECT_EQ(Of(v, "DataLenLb").Visible, c.dataLenShown) << i;
        EXPECT_EQ(Of(v, "SDataLen").Visible, c.dataLenShown) << i;
        EXPECT_EQ(Of(v, "SDataLen").MaxLength, c.limit) << i;
        EXPECT_EQ(Of(v, "UserCmd").Visible, c.userCmdShown) << i;
        EXPECT_EQ(Of(v, "MutiWrBox").Visible, c.wordsShown) << i;
    }
}

TEST_F(ViewFixture, ACommandWithAShorterLimitCutsTheCountField) {
    session.Fields.Station = "01";
    session.Fields.Register = "4701";
    session.SCmdBoxSelect(TesterCommand::WriteRegister);
    session.Fields.DataLen = "00FA";
    session.FieldsChanged();
    EXPECT_EQ(session.SendEdit.substr(0, 13), ":0106470100FA");
    session.SCmdBoxSelect(TesterCommand::ReadBits);
    EXPECT_EQ(session.Fields.DataLen, "00");
    EXPECT_EQ(session.SendEdit.substr(0, 13), ":010247010000");
}

TEST_F(ViewFixture, RepeatSendingShowsStopAndDisablesSend) {
    session.Fields.Station = "01";
    session.Fields.Register = "4701";
    session.Fields.DataLen = "1";
    session.FieldsChanged();
    ControlStates v = TesterPanelView(session);
    EXPECT_EQ(Of(v, "SendEdit").Text, ":010347010001B3");
    EXPECT_EQ(Of(v, "SChkSum").Text, "B3");
    EXPECT_EQ(Of(v, "RSendBt").Text, link::msg::CaptionRepeatSend);
    EXPECT_EQ(Of(v, "SendBt").Enabled, true);

    ASSERT_EQ(session.RSendBtClick(), TesterSession::SendResult::Sent);
    v = TesterPanelView(session);
    EXPECT_EQ(Of(v, "RSendBt").Text, link::msg::CaptionStop);
    EXPECT_EQ(Of(v, "SendBt").Enabled, false);
    session.SExitBtClick();
}

}  // namespace
}  // namespace korvex::shell
