// The menu sequences against simulated KV7s: what goes on the wire, what the table and the
// simulator end up holding, and how a sequence ends when the station does not play along.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "menu_rig.h"
#include "menus/menu_texts.h"

namespace korvex::menus {
namespace {

using monitor::testing::Describe;
using monitor::testing::ReplayReplies;
using monitor::testing::WireRequest;
using testing::MenuRig;
using testing::ReadSimTable;
using testing::SimTable;

class MenuTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kv7 = &rig.Add(sim::Family::KV7, 1);
        other = &rig.Add(sim::Family::KV7, 2);
        kvn = &rig.Add(sim::Family::KVN, 3);
        // A table unlike the factory's, its last two P2 items included.
        kv7->SetRawMenuAttributes(234, 2, 1);
        kv7->SetRawMenuAttributes(235, 1, 0);
        kv7->SetRawMenuAttributes(332, 0, 0);
        kv7->SetRawMenuAttributes(126, 1, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
    }
    bool ReadAll() {
        rig.transfer.LoadAllMenuInfoBtnClick();
        return rig.RunSequence();
    }

    MenuRig rig;
    sim::Controller* kv7 = nullptr;
    sim::Controller* other = nullptr;
    sim::Controller* kvn = nullptr;
};

TEST_F(MenuTransferTest, ReadAllTakesTheStationsTableItemByItemAndSendsNoOtherWrite) {
    const std::size_t from = rig.port.Writes.size();
    ASSERT_TRUE(ReadAll());
    EXPECT_EQ(testing::FromAttributes(rig.transfer.Attributes()), ReadSimTable(*kv7));
    const std::vector<WireRequest> menu = rig.MenuRequests(from);
    ASSERT_EQ(menu.size(), 3u * 93);
    for (int i = 0; i < 93; ++i) {
        const int item = testing::ItemOf(i);
        const auto at = static_cast<std::size_t>(3 * i);
        char select[32];
        std::snprintf(select, sizeof select, "S1 06 112A=%04X", item | 0x2000);
        EXPECT_EQ(Describe(menu[at]), select);
        EXPECT_EQ(Describe(menu[at + 1]), "S1 03 112Bx1");
        EXPECT_EQ(Describe(menu[at + 2]), "S1 03 112Ax1");
    }
    // The cells of the first P2 item and the last P3 item; P234 is kept beyond the rows.
    EXPECT_EQ(rig.transfer.CellText(5, 1), "调整");
    EXPECT_EQ(rig.transfer.CellText(8, 32), "运转");
    EXPECT_EQ(rig.transfer.CellText(9, 32), "隐藏");
    EXPECT_EQ(rig.transfer.CellText(5, 34), "设定");
    EXPECT_EQ(rig.transfer.CellText(4, 35), "EVT3");
    EXPECT_EQ(rig.barMaximum, 100);  // 92 × 10 / 9 would be 102
    EXPECT_FALSE(rig.transfer.Display().At(names::MenuBar).Visible.value_or(true));
    for (const char* name : {names::UploadAllMenuBtn, names::MSaveFBtn})
        EXPECT_TRUE(rig.transfer.Display().At(name).Enabled.value_or(false)) << name;
    EXPECT_TRUE(rig.transfer.Display().At(names::MenuEditBox).Visible.value_or(false));
    EXPECT_EQ(rig.transfer.Running(), MenuSequence::None);
}

TEST_F(MenuTransferTest, WriteAllLeavesTheStationWithTheFilesTable) {
    testing::ScratchFolder folder;
    SimTable table = ReadSimTable(*other);
    table.Level[59] = 0;  // P234
    table.Hide[59] = 0;
    table.Level[60] = 2;  // P235
    table.Hide[60] = 1;
    table.Level[0] = 2;
    table.Hide[92] = 0;
    testing::WriteBytes(folder.File("t.m$s"), testing::MenuFileBytes(table));
    ASSERT_EQ(rig.transfer.OpenFile(folder.File("t.m$s")), MenuFileResult::Good);
    ASSERT_TRUE(rig.Watch(1, 2));
    const std::size_t from = rig.port.Writes.size();
    rig.transfer.UploadAllMenuBtnClick();
    ASSERT_TRUE(rig.RunSequence());
    EXPECT_EQ(ReadSimTable(*other), table);
    // Hide, then level, once per item, to the station selected.
    const std::vector<WireRequest> menu = rig.MenuRequests(from);
    ASSERT_EQ(menu.size(), 2u * 93);
    EXPECT_EQ(Describe(menu[0]), "S2 06 112A=1065");
    EXPECT_EQ(Describe(menu[1]), "S2 06 112B=2065");
    EXPECT_EQ(Describe(menu[2 * 59]), "S2 06 112A=00EA");
    EXPECT_EQ(Describe(menu[2 * 60 + 1]), "S2 06 112B=20EB");
}

TEST_F(MenuTransferTest, ReadAllFromOneKv7AndWriteAllToAnotherGiveEqualTables) {
    ASSERT_NE(ReadSimTable(*kv7), ReadSimTable(*other));
    ASSERT_TRUE(ReadAll());
    ASSERT_TRUE(rig.Watch(1, 2));
    rig.transfer.UploadAllMenuBtnClick();
    ASSERT_TRUE(rig.RunSequence());
    EXPECT_EQ(ReadSimTable(*other), ReadSimTable(*kv7));
}

TEST_F(MenuTransferTest, ItemsReadOneByOneFillTheListsAndTheirPicksAreSingleWrites) {
    // Item, its level and hide in the simulator, what a pick of level 0 and hide 1 writes.
    const struct {
        const char* Typed;
        int Level;
        int Hide;
        const char* LevelWrite;
        const char* HideWrite;
    } cases[] = {
        {"234", 2, 1, "S1 06 112B=00EA", "S1 06 112A=10EA"},
        {"235", 1, 0, "S1 06 112B=00EB", "S1 06 112A=10EB"},
    };
    for (const auto& c : cases) {
        rig.transfer.MenuNumberChange(c.Typed);
        EXPECT_TRUE(rig.transfer.Display().At(names::LoadMenuInfoBtn).Enabled.value_or(false));
        const std::size_t from = rig.port.Writes.size();
        rig.transfer.LoadMenuInfoBtnClick();
        ASSERT_TRUE(rig.RunSequence()) << c.Typed;
        EXPECT_EQ(rig.transfer.Display().At(names::MenuLevelBox).Value, c.Level);
        EXPECT_EQ(rig.transfer.Display().At(names::MenuHideBox).Value, c.Hide);
        EXPECT_TRUE(rig.transfer.Display().At(names::MenuHideBox).Enabled.value_or(false));
        // Setting the lists from the replies wrote nothing but the select.
        const std::vector<WireRequest> read = rig.MenuRequests(from);
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[0].Function, 0x06);
        EXPECT_EQ(read[1].Function, 0x03);
        EXPECT_EQ(read[2].Function, 0x03);

        const std::size_t picks = rig.port.Writes.size();
        rig.transfer.MenuLevelBoxChange(0);
        ASSERT_TRUE(rig.Run([&] { return rig.MenuRequests(picks).size() == 1; }));
        // Its echo first: the monitor keeps one pending write.
        rig.RunRequests(rig.port.Writes.size() + 2);
        rig.transfer.MenuHideBoxChange(1);
        ASSERT_TRUE(rig.Run([&] { return rig.MenuRequests(picks).size() == 2; }));
        rig.RunRequests(rig.port.Writes.size() + 2);
        const std::vector<WireRequest> writes = rig.MenuRequests(picks);
        EXPECT_EQ(Describe(writes[0]), c.LevelWrite);
        EXPECT_EQ(Describe(writes[1]), c.HideWrite);
        const int item = std::stoi(c.Typed);
        EXPECT_EQ(ReadSimTable(*kv7).Level[static_cast<std::size_t>(*IndexOfItem(item))], 0);
        EXPECT_EQ(ReadSimTable(*kv7).Hide[static_cast<std::size_t>(*IndexOfItem(item))], 1);
    }
    // Another number empties and disables the lists.
    rig.transfer.MenuNumberChange("12A");
    EXPECT_FALSE(rig.transfer.Display().At(names::LoadMenuInfoBtn).Enabled.value_or(true));
    EXPECT_EQ(rig.transfer.Display().At(names::MenuLevelBox).Value, -1);
    EXPECT_FALSE(rig.transfer.Display().At(names::MenuLevelBox).Enabled.value_or(true));
}

TEST_F(MenuTransferTest, ASequenceStartsOnlyForARunningKv7SelectedInTheMonitor) {
    ASSERT_TRUE(rig.Watch(2, 3));  // the KVN
    // The monitor's entry stays enabled once a KV7 was seen: the window itself must refuse.
    EXPECT_TRUE(rig.View("LevelAndHide").Enabled.value_or(false));
    rig.transfer.MenuNumberChange("101");
    const std::size_t from = rig.port.Writes.size();
    rig.transfer.LoadMenuInfoBtnClick();
    rig.transfer.LoadAllMenuInfoBtnClick();
    rig.transfer.MenuLevelBoxChange(1);
    rig.RunRequests(from + 40);
    EXPECT_TRUE(rig.MenuRequests(from).empty());
    EXPECT_EQ(rig.transfer.Running(), MenuSequence::None);
    EXPECT_TRUE(rig.Said(text::Kv7Only));
    // Stopped, the KV7 cannot be read either.
    rig.engine.Adr0LbClick(0);
    rig.engine.RunBt0Click(0);
    rig.transfer.LoadAllMenuInfoBtnClick();
    rig.RunRequests(rig.port.Writes.size() + 20);
    EXPECT_TRUE(rig.MenuRequests(from).empty());
}

TEST_F(MenuTransferTest, ALostRequestIsSentAgainAndNoItemIsSkipped) {
    // The first select of P205 goes unheard, then the first level read after it, then the first
    // hide read after that.
    const std::uint16_t selectP205 = 0x2000 | 205;
    int phase = 0;
    rig.DropRequests([&](const WireRequest& r) {
        const bool drop = (phase == 0 && r.Register == 0x112A && r.CountOrValue == selectP205) ||
                          (phase == 1 && r.Function == 0x03 && r.Register == 0x112B) ||
                          (phase == 2 && r.Function == 0x03 && r.Register == 0x112A);
        if (drop) ++phase;
        return drop;
    });
    ASSERT_TRUE(ReadAll());
    EXPECT_EQ(phase, 3);
    EXPECT_EQ(testing::FromAttributes(rig.transfer.Attributes()), ReadSimTable(*kv7));
}

TEST_F(MenuTransferTest, AStationThatStopsAnsweringEndsTheReadAndTheTableStaysAsItWas) {
    bool deaf = false;
    rig.DropRequests([&](const WireRequest&) { return deaf; });
    const std::string before = rig.transfer.CellText(2, 1);
    rig.transfer.LoadAllMenuInfoBtnClick();
    // Silent after the first ten items.
    ASSERT_TRUE(rig.Run([&] { return rig.transfer.Counter() >= 10; }));
    EXPECT_EQ(rig.transfer.CellText(2, 1), "运转");
    deaf = true;
    ASSERT_TRUE(rig.Run([&] { return !rig.ends.empty(); }));
    EXPECT_FALSE(rig.ends.back().second);
    EXPECT_EQ(rig.transfer.Running(), MenuSequence::None);
    EXPECT_TRUE(rig.Said(text::ReadAbandoned));
    EXPECT_EQ(rig.transfer.CellText(2, 1), before);
    EXPECT_FALSE(rig.transfer.TableLoaded());
    EXPECT_FALSE(rig.transfer.Display().At(names::MenuBar).Visible.value_or(true));
    EXPECT_FALSE(rig.transfer.Display().At(names::UploadAllMenuBtn).Enabled.value_or(false));
    // The station back, the button works again.
    deaf = false;
    ASSERT_TRUE(rig.Watch(0, 1));
    EXPECT_TRUE(ReadAll());
}

TEST_F(MenuTransferTest, SelectingAnotherStationEndsTheSequenceAndNothingGoesToThatStation) {
    rig.transfer.UploadAllMenuBtnClick();  // nothing to write yet
    EXPECT_EQ(rig.transfer.Running(), MenuSequence::None);
    rig.Start(1, 2);
    rig.transfer.LoadAllMenuInfoBtnClick();
    ASSERT_TRUE(rig.Run([&] { return rig.transfer.Counter() >= 10; }));
    const std::size_t from = rig.port.Writes.size();
    rig.engine.Adr0LbClick(1);
    ASSERT_FALSE(rig.ends.empty());
    EXPECT_FALSE(rig.ends.back().second);
    rig.RunRequests(from + 40);
    for (const WireRequest& r : rig.MenuRequests(from)) ADD_FAILURE() << Describe(r);
}

TEST_F(MenuTransferTest, AValueNoControllerShouldHoldIsNeitherWrittenNorSaved) {
    kv7->SetRawMenuAttributes(205, 1, 2);  // hide 2 would write the select word of P205
    ASSERT_TRUE(ReadAll());
    // The cell keeps what it showed; the value is kept as read.
    EXPECT_EQ(rig.transfer.CellText(6, 5), "");
    ASSERT_TRUE(rig.Watch(1, 2));
    const std::size_t from = rig.port.Writes.size();
    rig.transfer.UploadAllMenuBtnClick();
    rig.RunRequests(from + 20);
    EXPECT_TRUE(rig.MenuRequests(from).empty());
    EXPECT_TRUE(rig.Said("P205"));
    testing::ScratchFolder folder;
    EXPECT_FALSE(rig.transfer.SaveAs(folder.File("x.m$s")));
    EXPECT_TRUE(rig.Said(text::SaveFailed));
    EXPECT_FALSE(std::filesystem::exists(folder.File("x.m$s")));
    // The edit group puts the item right; then both go.
    rig.transfer.MenuTableClick(6, 5);
    rig.transfer.MEditOKBtnClick(std::nullopt, 1);
    EXPECT_EQ(rig.transfer.CellText(6, 5), "显示");
    EXPECT_TRUE(rig.transfer.SaveAs(folder.File("x.m$s")));
}

TEST_F(MenuTransferTest, TheEditGroupChangesTheTableOnlyAndReachesItem332) {
    ASSERT_TRUE(ReadAll());
    rig.transfer.MenuTableClick(8, 32);
    EXPECT_TRUE(rig.transfer.Display().At(names::MenuEditBox).Enabled.value_or(false));
    EXPECT_EQ(rig.transfer.Display().At(names::LevelChooseBtn).Value, 1);  // operation
    EXPECT_EQ(rig.transfer.Display().At(names::HideChooseBtn).Value, 1);   // hidden
    const std::size_t from = rig.port.Writes.size();
    rig.transfer.MEditOKBtnClick(2, 1);
    rig.RunRequests(from + 20);
    EXPECT_TRUE(rig.MenuRequests(from).empty());
    EXPECT_EQ(rig.transfer.Attributes().Level[92], 2);
    EXPECT_EQ(rig.transfer.Attributes().Hide[92], 1);
    EXPECT_EQ(rig.transfer.CellText(8, 32), "设定");
    EXPECT_EQ(rig.transfer.CellText(9, 32), "显示");
    rig.transfer.MenuTableClick(8, 33);
    EXPECT_FALSE(rig.transfer.Display().At(names::MenuEditBox).Enabled.value_or(true));
}

TEST_F(MenuTransferTest, ReadItemsAreSavedAndARefusedFileLeavesTheTable) {
    ASSERT_TRUE(ReadAll());
    testing::ScratchFolder folder;
    ASSERT_TRUE(rig.transfer.SaveAs(folder.File("s.m$s")));
    EXPECT_EQ(testing::ReadBytes(folder.File("s.m$s")), testing::MenuFileBytes(ReadSimTable(*kv7)));
    // A save that cannot be made says so and leaves nothing behind.
    EXPECT_FALSE(rig.transfer.SaveAs(folder.File("gone/s.m$s")));
    EXPECT_TRUE(rig.Said(text::SaveFailed));
    EXPECT_FALSE(std::filesystem::exists(folder.File("gone")));
    const MenuAttributes before = rig.transfer.Attributes();
    std::vector<std::uint8_t> hideTwo = testing::MenuFileBytes(ReadSimTable(*other));
    hideTwo[2 * 10 + 1] = 2;
    testing::WriteBytes(folder.File("bad.m$s"), hideTwo);
    EXPECT_EQ(rig.transfer.OpenFile(folder.File("bad.m$s")), MenuFileResult::BadAttribute);
    ASSERT_FALSE(rig.messages.empty());
    EXPECT_EQ(rig.messages.back().Caption, text::DataErrorCaption);
    EXPECT_NE(rig.messages.back().Text.find("P111"), std::string::npos);
    EXPECT_EQ(rig.transfer.Attributes(), before);
}

// A station that refuses the level reads: the engine gives the item up after its refusals and
// the sequence is over, not waiting.
TEST(MenuRefusal, ARefusedReadEndsTheSequenceAndTheButtonWorksAgain) {
    monitor::testing::ScriptRig rig;
    monitor::testing::ScriptedStation& station = rig.line.Add(1, 6);
    station.Registers[0x4724] = 1;
    station.Reply = [](const WireRequest& r) -> std::optional<std::vector<std::uint8_t>> {
        if (r.Function == 0x03 && r.Register == 0x112B)
            return std::vector<std::uint8_t>{0x83, 0x02};
        return std::nullopt;
    };
    MenuTransfer transfer{rig.engine};
    std::vector<bool> ends;
    transfer.Ended = [&](MenuSequence, bool done) { ends.push_back(done); };
    rig.Start(0, 1);
    rig.clock.RunUntil([&] { return rig.engine.Station(0).Status.Model == 'G'; }, 10'000);
    ASSERT_EQ(rig.engine.Station(0).Status.Model, 'G');
    transfer.MenuNumberChange("101");
    transfer.LoadMenuInfoBtnClick();
    rig.clock.RunUntil([&] { return !ends.empty(); }, 30'000);
    ASSERT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(transfer.Running(), MenuSequence::None);
    EXPECT_FALSE(transfer.Display().At(names::MenuLevelBox).Enabled.value_or(true));
    transfer.LoadMenuInfoBtnClick();
    EXPECT_EQ(transfer.Running(), MenuSequence::SingleRead);
}

// The attribute reads all have one shape: on a line that sends replies twice, replays old ones
// or answers late, a read-all still gives the station's table, never one shifted by an item.
TEST(MenuOnABadLine, ReadAllGivesTheStationsTable) {
    using monitor::testing::Replay;
    struct Case {
        const char* name;
        std::function<void(MenuRig&)> spoil;
    } const cases[] = {
        {"every reply twice, 15 ms apart",
         [](MenuRig& r) { ReplayReplies(r, Replay::Duplicate, 15); }},
        {"every reply twice, 100 ms apart",
         [](MenuRig& r) { ReplayReplies(r, Replay::Duplicate, 100); }},
        {"the previous reply before one in nine",
         [](MenuRig& r) { ReplayReplies(r, Replay::Previous, 9); }},
        {"one reply in nine 1.1 s late",
         [](MenuRig& r) {
             sim::FaultConfig& f = r.line.LineFaults();
             f.Rule(sim::FaultKind::LateReply).Probability = 1.0 / 9;
             f.LateByMs = 1100;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        rig.WithWireTime();
        rig.RequestLimitMs = 3'600'000;
        sim::Controller& kv7 = rig.Add(sim::Family::KV7, 1);
        for (int i = 0; i < 93; ++i)
            kv7.SetRawMenuAttributes(testing::ItemOf(i), i % 3, (i / 3) % 2);
        ASSERT_TRUE(rig.Watch(0, 1));
        c.spoil(rig);
        rig.transfer.LoadAllMenuInfoBtnClick();
        ASSERT_TRUE(rig.RunSequence()) << (rig.messages.empty() ? "" : rig.messages.back().Text);
        EXPECT_EQ(testing::FromAttributes(rig.transfer.Attributes()), ReadSimTable(kv7));
    }
}

}  // namespace
}  // namespace korvex::menus
