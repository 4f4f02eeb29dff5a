// The panel catalogue against the controllers' own wording: a few lists written out here
// independently, and the rules every entry keeps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "box_labels.h"
#include "link/register_map.h"
#include "params/panel_catalogue.h"
#include "params/parameter_transfer.h"

namespace korvex::params {
namespace {

using Items = std::vector<std::string>;

TEST(PanelCatalogue, ListsReadAsTheControllersWordThem) {
    struct Case {
        const char* list;
        Items items;
    };
    const std::vector<Case> cases = {
        {"HeatCoolX",
         {"加热/加热", "冷却/加热", "加热/冷却", "冷却/冷却", "加热/警报三", "冷却/警报三", "加热",
          "冷却"}},
        {"OutputType1", {"继电器", "电压脉波", "电流输出", "0~5V输出", "0~10V输出", "未设定"}},
        {"CtrlPVSetX", {"PID控制", "开关控制", "手动控制", "FUZZY"}},
        {"LockStatus", {"正常动作", "全部锁定", "SV可设"}},
        {"RunStopX", {"停止", "执行", "程序停止", "程序暂停"}},
        {"Evt2MX", {"无功能", "执行/停止", "SV2", "手动控制", "程序暂停"}},
        {"RemoteTypeX", {"0~20mA", "4~20mA", "0~5V", "1~5V", "0~10V"}},
        {"PIDitemX", {"0", "1", "2", "3", "4", "5", "AUTO"}},
        {"SALMode", {"无动作", "警报一", "警报二", "警报三"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListItems(c.list), c.items) << c.list;
    // The KV7's input list is the KVM's with two resistance thermometers after Pt100.
    const Items& g = ListItems("InputG");
    ASSERT_EQ(g.size(), 20U);
    EXPECT_EQ(g[12], "Pt100");
    EXPECT_EQ(g[13], "Ni120");
    EXPECT_EQ(g[14], "Cu50");
    EXPECT_EQ(g.back(), "电压0~50mV");
    EXPECT_EQ(ListItems("InputA").size(), 19U);
    EXPECT_EQ(ListItems("ALM3Mode").size(), 19U);
    EXPECT_EQ(ListItems("ALMX1Mode").size(), 20U);
    EXPECT_EQ(ListItems("ALMX1Mode")[9], "断线警报");
    EXPECT_EQ(ListItems("StartStepX").back(), "-15");
    // The single-output choices as they come back are written in the other character form.
    EXPECT_EQ(kHeatCoolXSingleOutputItems, (Items{"加熱", "冷卻"}));
}

TEST(PanelCatalogue, NamesAreUniqueAndEveryParentIsAGroupOrPanelBeforeItsChildren) {
    std::set<std::string> seen, containers;
    for (const PanelControl& c : PanelControls()) {
        EXPECT_TRUE(seen.insert(c.Name).second) << c.Name;
        if (!c.Parent.empty()) {
            EXPECT_TRUE(containers.count(c.Parent)) << c.Name;
        }
        if (c.Kind == ControlKind::Group || c.Kind == ControlKind::Panel) containers.insert(c.Name);
        if (c.Kind == ControlKind::List) {
            EXPECT_FALSE(c.Items.empty()) << c.Name;
        }
    }
}

TEST(PanelCatalogue, CaptionsAndInputLengths) {
    struct Case {
        const char* name;
        const char* caption;
        int maxLength;
    };
    for (const Case& c :
         {Case{"CtrlBox", "控制设定", 0}, Case{"SecurityPL", "TC密码功能", 0},
          Case{"AddFuncPL", "KVX其它功能", 0}, Case{"Exec11PL", "固定冷椄点", 0},
          Case{"ClearBt2", "清除工厂输入调整值", 0}, Case{"FuzzyGain", "Fuzzy增益", 2},
          Case{"WaitTime", "等候温度/时间", 3}, Case{"SV", "SV", 5}, Case{"Pb", "比例带 P", 5}}) {
        const PanelControl* control = FindControl(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(CaptionOf(*control), c.caption) << c.name;
        EXPECT_EQ(control->MaxLength, c.maxLength) << c.name;
    }
    EXPECT_EQ(FindControl("NoSuchBox"), nullptr);
    EXPECT_TRUE(ListItems("NoSuchBox").empty());
}

// Every box the operators know by a label carries it, and the transfer report names the items
// a download writes by the same words.
TEST(PanelCatalogue, ValueBoxesCarryTheOperatorsLabels) {
    for (const auto& [box, label] : testing::OperatorBoxLabels()) {
        const PanelControl* control = FindControl(box);
        ASSERT_NE(control, nullptr) << box;
        EXPECT_EQ(CaptionOf(*control), label) << box;
    }
    struct Item {
        std::uint8_t model;
        std::uint16_t reg;
        const char* caption;
    };
    for (const Item& i :
         {Item{link::kModelKvm, 0x4711, "P 系数"}, Item{link::kModelKvm, 0x4713, "调节感度1"},
          Item{link::kModelKvn, 0x4715, "输出上限调整"},
          Item{link::kModelKvn, 0x471B, "控制周期 1"},
          Item{link::kModelKv7, 0x1101, "滤波因子/范围"},
          Item{link::kModelKv7, 0x1112, "等候温度/时间"},
          Item{link::kModelKv7, 0x1121, "Remo.补偿/增益"}}) {
        DownloadItem item;
        item.Register = i.reg;
        EXPECT_EQ(DownloadItemCaption(i.model, item), i.caption) << std::hex << i.reg;
    }
}

}  // namespace
}  // namespace korvex::params
