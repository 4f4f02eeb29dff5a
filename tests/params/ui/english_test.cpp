// The parameter panel, the transfer report and the transfers' messages in English: no Chinese
// left in what the operator reads, no label cut short, and the Chinese composed as before.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "link/frame_codec.h"
#include "link/register_map.h"
#include "link/tr.h"
#include "monitor/ui/tp_monitor.h"
#include "params/panel_catalogue.h"
#include "params/parameter_panel.h"
#include "params/password_operation.h"
#include "params/protection.h"
#include "params/transfer_rig.h"
#include "params/transfer_texts.h"
#include "params/ui/drop_down_list.h"
#include "params/ui/transfer_report.h"
#include "params/ui/window_rig.h"
#include "platform/translation.h"
#include "platform/widgets/message_sink.h"
#include "sim/controller.h"
#include "sim/line.h"
#include "sim/sim_port.h"
#include "test_support.h"

namespace korvex::params {
namespace {

using testing::WindowRig;

// The operator's language for the length of a test; Chinese again afterwards.
struct Language {
    explicit Language(const char* code) {
        EXPECT_TRUE(platform::InstallLanguageCode(*QCoreApplication::instance(), code));
    }
    ~Language() { platform::InstallLanguageCode(*QCoreApplication::instance(), "zh"); }
};

bool HasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) ||
            (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Every text a widget shows or offers: caption, items, place holder, tool tip.
std::vector<QString> TextsOf(const QWidget& w) {
    std::vector<QString> texts = {w.toolTip(), w.windowTitle()};
    if (auto* l = qobject_cast<const QLabel*>(&w)) texts.push_back(l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) texts.push_back(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(&w)) texts.push_back(g->title());
    if (auto* e = qobject_cast<const QLineEdit*>(&w)) {
        texts.push_back(e->text());
        texts.push_back(e->placeholderText());
    }
    if (auto* box = qobject_cast<const QComboBox*>(&w)) {
        texts.push_back(box->placeholderText());
        for (int i = 0; i < box->count(); ++i) texts.push_back(box->itemText(i));
    }
    return texts;
}

// A caption the layout gave less room than its text needs.
bool CutShort(const QWidget& w) {
    if (auto* l = qobject_cast<const QLabel*>(&w))
        return !l->text().isEmpty() && l->width() < l->minimumSizeHint().width();
    if (auto* b = qobject_cast<const QAbstractButton*>(&w))
        return b->width() < b->fontMetrics().horizontalAdvance(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(&w))
        return g->width() < g->fontMetrics().horizontalAdvance(g->title());
    return false;
}

TEST(ParaPanelEnglish, EveryCaptionAndItemOfTheCatalogueHasItsEnglish) {
    const Language english("en");
    for (const PanelControl& c : PanelControls()) {
        EXPECT_FALSE(HasChinese(QString::fromStdString(text::Tr(c.Caption))))
            << c.Name << ": " << c.Caption;
        for (const std::string& item : c.Items)
            EXPECT_FALSE(HasChinese(QString::fromStdString(text::Tr(item))))
                << c.Name << ": " << item;
    }
    for (const std::string& item : kHeatCoolXSingleOutputItems)
        EXPECT_FALSE(HasChinese(QString::fromStdString(text::Tr(item)))) << item;
}

// Each family's panel as the monitor shows it on the smallest screen the program is made for,
// in either language: no caption cut short and nothing beyond the room beside the face; in
// English no Chinese in any caption, item, place holder or tool tip.
TEST(ParaPanelEnglish, EachFamilysPanelHoldsItsCaptionsInEitherLanguage) {
    struct Case {
        sim::Family family;
        int protectionLevel;  // KVN only; -1 leaves the station unprotected
        bool adjustment;
        // Registers set before the panel is read: the control mode (ON/OFF, manual) and the
        // output mode (two outputs) bring their own groups and items.
        std::vector<std::pair<std::uint16_t, std::uint16_t>> words;
        const char* shownGroup;  // a group the words bring to the front
    };
    const std::vector<Case> cases = {
        {sim::Family::KVL, -1, true, {}, "AdjustBox"},
        {sim::Family::KVM, -1, true, {}, "AdjustBox"},
        {sim::Family::KVM, -1, false, {{0x4719, 2}, {0x471A, 3}}, "ManuBox"},
        {sim::Family::KVN, -1, true, {}, "SecurityPL"},
        {sim::Family::KVN, -1, false, {{0x4719, 1}, {0x471A, 2}}, "OnOffBox"},
        {sim::Family::KVN, 3, false, {}, "SecurityPL"},
        {sim::Family::KV7, -1, false, {}, "AddFuncPL"},
        {sim::Family::KV7, -1, false, {{0x4719, 2}}, "ManuBox"},
    };
    for (const char* code : {"zh", "en"}) {
        const Language language(code);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + " " + std::string(sim::FamilyName(c.family)) +
                         " level " + std::to_string(c.protectionLevel) + " words " +
                         std::to_string(c.words.size()));
            WindowRig rig;
            sim::Controller& station =
                rig.line.Add(c.family, 1, monitor::testing::FormatOf(rig.state));
            if (c.protectionLevel >= 0)
                ASSERT_TRUE(station.SetProtection(c.protectionLevel, 0b001));
            for (const auto& [reg, word] : c.words) ASSERT_TRUE(station.Poke(reg, word));
            // As the program opens it on a screen of 800x600: scaled to the main window's
            // height, as wide as the screen lets it be.
            rig.window.ScaleTo(600);
            rig.Read(1);
            if (c.adjustment) {
                rig.window.Engine().SetAdjustmentMode(true);
                rig.Run();
            }
            QApplication::processEvents();
            EXPECT_LE(rig.window.width(), 800);
            auto* panel = rig.window.findChild<QGroupBox*>("ParaPL");
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(panel->isVisible());
            auto* group = panel->findChild<QGroupBox*>(c.shownGroup);
            ASSERT_NE(group, nullptr);
            EXPECT_TRUE(group->isVisible()) << c.shownGroup;
            int shown = 0;
            for (const QWidget* w : panel->findChildren<QWidget*>()) {
                if (std::string(code) == "en")
                    for (const QString& t : TextsOf(*w))
                        EXPECT_FALSE(HasChinese(t))
                            << w->objectName().toStdString() << ": " << t.toStdString();
                if (!w->isVisible()) continue;
                ++shown;
                EXPECT_FALSE(CutShort(*w))
                    << w->objectName().toStdString() << " in " << w->width() << " px";
            }
            EXPECT_GT(shown, 30);
            // The panel is no wider than the room beside the face: nothing lies beyond it.
            auto* scroll = rig.window.findChild<QScrollArea*>("ParaScroll");
            ASSERT_NE(scroll, nullptr);
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
                << panel->width() << " px in " << scroll->viewport()->width();
        }
    }
}

// A KV7's heat/cool list loses and regains its single-output choices with the output
// configuration: the items it gets anew are English too.
TEST(ParaPanelEnglish, TheKv7sChangingHeatCoolListStaysEnglish) {
    const Language english("en");
    WindowRig rig;
    sim::Controller& kv7 = rig.line.Add(sim::Family::KV7, 1, monitor::testing::FormatOf(rig.state));
    const std::uint16_t base = kv7.Peek(0x471F).value_or(0) & ~0x0008;
    ASSERT_TRUE(kv7.Poke(0x471F, base | 0x0009));
    rig.Read(1);
    auto* list = rig.window.findChild<QComboBox*>("HeatCoolX");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 6);
    ASSERT_TRUE(kv7.Poke(0x471F, base));
    rig.window.Engine().RequestParameterReread();
    rig.Run();
    ASSERT_EQ(list->count(), 8);
    EXPECT_EQ(list->itemText(6).toStdString(), "Heat");
    EXPECT_EQ(list->itemText(7).toStdString(), "Cool");
    for (int i = 0; i < list->count(); ++i)
        EXPECT_FALSE(HasChinese(list->itemText(i))) << list->itemText(i).toStdString();
}

// A list narrower than its chosen item shows it cut short and whole on the pointer; with room
// for it, whole and without a tool tip.
TEST(ParaPanelEnglish, AListTooNarrowForItsItemShowsItWholeInItsToolTip) {
    DropDownList list;
    list.addItems({"None", "Standby deviation high/low"});
    list.setCurrentIndex(1);
    EXPECT_LT(list.minimumSizeHint().width(), list.sizeHint().width());
    list.resize(list.minimumSizeHint().width(), list.sizeHint().height());
    list.grab();
    EXPECT_EQ(list.toolTip().toStdString(), "Standby deviation high/low");
    list.resize(list.sizeHint());
    list.grab();
    EXPECT_TRUE(list.toolTip().isEmpty());
    list.resize(list.minimumSizeHint().width(), list.sizeHint().height());
    list.setCurrentIndex(0);
    list.grab();
    EXPECT_TRUE(list.toolTip().isEmpty());
}

// A download the controller refused half way: the message names the item, its register and
// caption and the controller's answer, in whole sentences of either language.
TEST(ParaPanelEnglish, AnAbandonedDownloadSaysSoInEitherLanguage) {
    struct Case {
        const char* language;
        std::string text;
    };
    const Case cases[] = {
        {"zh", "参数写入中止 : 第 1 项 (0x4718 输入型式) %1"},
        {"en", "Download stopped at item 1 (0x4718 Input type): %1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const Language language(c.language);
        // The controller's answer in the same language as the sentence around it.
        const std::string why = link::ExceptionReplyMessage(0x86, 0x03);
        testing::ScratchFolder folder;
        testing::TransferRig rig;
        rig.Add(sim::Family::KVM, 1);
        ASSERT_TRUE(rig.Watch(0, 1));
        ASSERT_TRUE(rig.Upload());
        // An input type beyond the controller's list: the controller refuses item 1.
        testing::OpenChanged(rig, folder, {{14, 40}});
        rig.transfer.VerifyAfterDownload = true;
        rig.messages.clear();
        ASSERT_TRUE(rig.Download());
        ASSERT_FALSE(rig.messages.empty());
        const Notice& notice = rig.messages.front();
        EXPECT_EQ(notice.Text, text::Arg(c.text, {text::Tr(why)}));
        EXPECT_EQ(notice.Caption, text::Tr(transfer_text::DownloadAbandonedCaption));
        ASSERT_FALSE(rig.reports.empty());
        const TransferReport& report = rig.reports.back();
        const std::string found = text::Tr(transfer_text::ReportRefused);
        EXPECT_EQ(report.Summary(),
                  text::TrArg(transfer_text::ReportSummary,
                              {"1", link::ModelName(link::kModelKvm), notice.Text + "  " + found}));
    }
    // The summary's sentence in Chinese, byte for byte as the report always wrote it.
    TransferReport report;
    report.Address = 12;
    report.Model = link::kModelKvm;
    report.ReadBack = true;
    report.Rows.resize(3);
    report.Rows[0].Check = report.Rows[2].Check = ItemCheck::Differs;
    EXPECT_EQ(report.Summary(), "站号 12 (KVM) : 有项目与控制器不同 ! (2 项)");
    const Language english("en");
    EXPECT_EQ(report.Summary(),
              "Station 12 (KVM): Some items differ from the controller! (2 items)");
}

// The captions a report gives items the panel has no field for, and the version the panel
// shows, carry their values in either language.
TEST(ParaPanelEnglish, ComposedCaptionsCarryTheirValuesInEitherLanguage) {
    struct Case {
        const char* language;
        const char* firmware;
        const char* alarmLimit;
        const char* imagePort;
        const char* otherRegister;
    };
    const Case cases[] = {
        {"zh", "软件版本 1.05", "警报二下限", "参数映像 0x12", "暂存器 0x4800"},
        {"en", "Firmware version 1.05", "Alarm 2 low limit", "Parameter image 0x12",
         "Register 0x4800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const Language language(c.language);
        EXPECT_EQ(FirmwareVersionText(0x0105), c.firmware);
        EXPECT_EQ(DownloadItemCaption(link::kModelKvm, {0, 0x4709, 0, false}), c.alarmLimit);
        EXPECT_EQ(DownloadItemCaption(link::kModelKvm,
                                      {0, link::reg::shared::ParameterImagePort, 0x1234, false}),
                  c.imagePort);
        EXPECT_EQ(DownloadItemCaption(link::kModelKvm, {0, 0x4800, 0, false}), c.otherRegister);
    }
}

// Why a KVN's level cannot be set, composed with its numbers, in either language.
TEST(ParaPanelEnglish, APasswordLevelThatCannotBeSetSaysWhyInEitherLanguage) {
    struct Case {
        const char* language;
        int level;
        std::uint8_t bits;
        int wanted;
        const char* reason;
    };
    const Case cases[] = {
        {"zh", 2, 0b101, 1, "等级 1 需要2阶密码致能"},
        {"en", 2, 0b101, 1, "Level 1 needs the level 2 password enabled"},
        {"zh", 0, 0b000, 3, "没有致能的密码, 不能进入等级 3"},
        {"en", 0, 0b000, 3, "No password is enabled: level 3 cannot be set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const Language language(c.language);
        monitor::testing::SimRig rig;
        ASSERT_TRUE(rig.Add(sim::Family::KVN, 1).SetProtection(c.level, c.bits));
        KvnProtection protection(rig.engine);
        rig.RequestLimitMs = 600'000;
        rig.Start(0, 1);
        PasswordOperation op(rig.engine, protection, {PasswordAction::Level, c.wanted}, 0x1111);
        rig.engine.CycleCompleted = [&] { op.CycleCompleted(); };
        rig.clock.RunUntil([&] { return op.Outcome() != PasswordOutcome::Running; },
                           rig.RequestLimitMs);
        EXPECT_EQ(op.Outcome(), PasswordOutcome::NotPossible);
        EXPECT_EQ(op.Reason(), c.reason);
    }
}

// The report window in English at the smallest screen: headers, title, every cell English, a
// caption the column cuts short whole on the pointer.
TEST(TransferReportEnglish, TheWindowSpeaksEnglishAndShowsACutCaptionWhole) {
    const Language english("en");
    TransferReport report;
    report.Slot = 1;
    report.Address = 4;
    report.Model = link::kModelKvm;
    report.ReadBack = true;
    const ItemCheck checks[] = {ItemCheck::Equal,      ItemCheck::Differs,    ItemCheck::Refused,
                                ItemCheck::PassedOver, ItemCheck::NotWritten, ItemCheck::NotRead};
    int index = 0;
    for (const ItemCheck check : checks) {
        ReportRow row;
        row.Item = {index++, link::reg::shared::FunctionBits, 1, false};
        row.Caption = DownloadItemCaption(link::kModelKvm, row.Item);
        row.Check = check;
        report.Rows.push_back(row);
    }
    TTransferReport window;
    window.resize(480, 440);
    window.ShowReport(report);
    EXPECT_FALSE(HasChinese(window.windowTitle())) << window.windowTitle().toStdString();
    EXPECT_EQ(window.StationLb()->text().toStdString(),
              "Download check    Monitor slot 2    Station: 4    Model: KVM");
    for (const QWidget* w : window.findChildren<QWidget*>())
        for (const QString& t : TextsOf(*w))
            EXPECT_FALSE(HasChinese(t)) << w->objectName().toStdString() << ": " << t.toStdString();
    QTableWidget* grid = window.ReportGrid();
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_FALSE(HasChinese(grid->horizontalHeaderItem(c)->text())) << c;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c)
            EXPECT_FALSE(HasChinese(grid->item(r, c)->text())) << r << "," << c;
        EXPECT_EQ(grid->item(r, kCaptionColumn)->toolTip().toStdString(),
                  "Function bits (comm write etc.)");
    }
}

}  // namespace
}  // namespace korvex::params
