// The window TLevelAndHide offscreen, against a simulated KV7: its controls by name, the
// table, the lists that a reply sets without writing, the edit group and the file buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <deque>

#include "../chinese_texts.h"
#include "../message_box_watch.h"
#include "menu_rig.h"
#include "menus/menu_texts.h"
#include "menus/ui/level_and_hide.h"
#include "platform/translation.h"
#include "platform/widgets/file_dialog.h"
#include "platform/widgets/message_sink.h"
#include "platform/widgets/text.h"

namespace korvex::menus {
namespace {

// Builds the window beside a simulated controller, works its controls as an operator would and
// checks the cells, the requests on the line, the messages and the saved bytes. The fixture first
// runs the line until the controller has been polled and identified; the tests then click or emit
// signals and, where a reply is needed, advance the line and Qt's event queue together. Messages
// and file choices pass through objects the fixture owns, so a test sets the path or the answer
// before the click and reads the recorded text after it.
struct RecordingSink final : platform::MessageSink {
    void Show(QWidget*, std::string_view text) override {
        Boxes.push_back({std::string(text), ""});
    }
    void ShowWithCaption(QWidget*, std::string_view text, std::string_view caption) override {
        Boxes.push_back({std::string(text), std::string(caption)});
    }
    bool Confirm(QWidget*, std::string_view question) override {
        Questions.emplace_back(question);
        // The answer is false until a test sets it, so a question nobody prepared for counts as
        // refused.
        return Answer;
    }
    std::vector<MenuNotice> Boxes;
    std::vector<std::string> Questions;
    bool Answer = false;
};

// Returns whatever path the test stored last, without opening a dialog; the window keeps a pointer
// to it, so the path can change between two clicks.
struct ScriptedDialog final : platform::FileDialog {
    std::string Execute(QWidget*, std::string_view, std::string_view) override { return Path; }
    std::string Path;
};

// The order of the members matters: the window is declared last, so the engine, sinks and dialogs
// it points to are built before it and destroyed after it, and realBoxes is already set when the
// window's initializer reads it.
class LevelAndHideWindow : public ::testing::Test {
  protected:
    // `real`: the window's messages come up as the program's own message boxes.
    explicit LevelAndHideWindow(bool real = false) : realBoxes(real) {}
    void SetUp() override {
        kv7 = &rig.Add(sim::Family::KV7, 1);
        // Item 234 gets level 2 and hide 0, values a later read by number can be checked against.
        // The table's last row is 33, so this item is reachable only by its number.
        kv7->SetRawMenuAttributes(234, 2, 0);
        window.SetFileDialogs(&open, &save);
        window.show();
        rig.Start(0, 1);
        int cycles = 0;
        // The callback holds a reference to the local counter, so it has to be cleared before
        // SetUp returns; a later cycle would otherwise write to a dead variable.
        rig.engine.CycleCompleted = [&] { ++cycles; };
        rig.clock.RunUntil([&] { return cycles >= 2; }, 20'000);
        rig.engine.CycleCompleted = nullptr;
        // A fatal failure here keeps the test body from running against a station that was never
        // identified.
        ASSERT_EQ(rig.engine.Station(0).Status.Model, 'G');
    }
    template <typename W>
    W* Find(const char* name) {
        W* w = window.findChild<W*>(name);
        // An ASSERT cannot be used in a function that returns a value, so a missing control is
        // reported by name and null goes back to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Runs the line until `done`, with the window's queued work in between.
    bool Run(const std::function<bool()>& done) {
        // The condition handles Qt's events before it looks at the state, so work the window
        // queued after a reply is done between the steps of the line. The wait gives up after
        // 10,000 ms of line time.
        rig.clock.RunUntil(
            [&] {
                QCoreApplication::processEvents();
                return done();
            },
            10'000);
        // Events queued by the last step still have to be handled before the final answer is
        // taken.
        QCoreApplication::processEvents();
        return done();
    }
    // Takes the column first, while QTableWidget::item takes the row first. The cell must have an
    // item, as the pointer is not checked.
    QString Cell(int column, int row) {
        return Find<QTableWidget>(names::MenuTable)->item(row, column)->text();
    }

    testing::MenuRig rig;
    sim::Controller* kv7 = nullptr;
    bool realBoxes;
    RecordingSink sink;
    platform::QtMessageSink qtBoxes;
    ScriptedDialog open;
    ScriptedDialog save;
    // The cast gives both branches of the conditional one type, since pointers to two different
    // sink classes have no common type of their own.
    TLevelAndHide window{rig.engine,
                         realBoxes ? static_cast<platform::MessageSink*>(&qtBoxes) : &sink};
};

class LevelAndHideWindowWithBoxes : public LevelAndHideWindow {
  protected:
    // The flag reaches the base constructor before the window is made, so its messages go to the
    // real boxes and the recording sink stays empty.
    LevelAndHideWindowWithBoxes() : LevelAndHideWindow(true) {}
};

// A language installed before the window is made, Chinese again after it is gone.
struct LanguageFirst {
    explicit LanguageFirst(const char* code) {
        platform::InstallLanguageCode(*QCoreApplication::instance(), code);
    }
    ~LanguageFirst() { platform::InstallLanguageCode(*QCoreApplication::instance(), "zh"); }
};

// Bases are built in the order listed and destroyed in reverse, so LanguageFirst must stay first:
// English is then installed before the window takes its texts, and Chinese returns only after the
// window is gone.
class LevelAndHideWindowInEnglish : public LanguageFirst, public LevelAndHideWindow {
  protected:
    LevelAndHideWindowInEnglish() : LanguageFirst("en") {}
    // Returns the offending texts rather than a count, so a failed comparison with the empty list
    // prints them.
    QStringList ChineseCells() {
        QStringList found;
        auto* table = Find<QTableWidget>(names::MenuTable);
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (korvex::testing::HasChinese(Cell(column, row))) found << Cell(column, row);
        return found;
    }
};

TEST_F(LevelAndHideWindowInEnglish, TheWindowAndItsReadTableHoldNoChinese) {
    EXPECT_EQ(window.windowTitle(), "Menu Settings");
    Find<QPushButton>(names::LoadAllMenuInfoBtn)->click();
    ASSERT_TRUE(Run([&] { return window.Transfer().TableLoaded(); }));
    // Column 5 is the level column of the P2 group, so row 1 is the level of P201.
    EXPECT_EQ(Cell(5, 1), "Adj");
    EXPECT_EQ(Cell(2, 0), "Level");
    EXPECT_EQ(korvex::testing::ChineseTexts(window), QStringList());
    EXPECT_EQ(ChineseCells(), QStringList());
    // Every level and attribute name fits its column.
    auto* table = Find<QTableWidget>(names::MenuTable);
    const QFontMetrics metrics = table->fontMetrics();
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 1; column < table->columnCount(); ++column)
            EXPECT_LE(metrics.horizontalAdvance(Cell(column, row)), table->columnWidth(column))
                << Cell(column, row).toStdString();
}

// A file's attribute out of range: two whole sentences, the item in the second; the Chinese as
// it always was.
TEST_F(LevelAndHideWindowInEnglish, ARefusedFileSaysWhichItemInEnglish) {
    testing::ScratchFolder folder;
    std::vector<std::uint8_t> hideTwo = testing::MenuFileBytes(testing::SimTable{});
    // Index 28 is item 201 + 28 - 26 = 203, and its hide byte is at 2 * 28 + 1 = 57. Hide may only
    // be 0 or 1, so the 2 makes the file fail on that item.
    hideTwo[2 * 28 + 1] = 2;
    testing::WriteBytes(folder.File("bad.m$s"), hideTwo);
    open.Path = folder.File("bad.m$s");
    Find<QPushButton>(names::MReadFBtn)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(sink.Boxes.size(), 1u);
    EXPECT_EQ(sink.Boxes[0].Text,
              "Wrong data or file length\nLevel or attribute out of range: P203");

    // The window stays open while the language changes, so the second refusal shows that the
    // message is translated when it is raised, not when the window is built.
    platform::InstallLanguageCode(*QCoreApplication::instance(), "zh");
    Find<QPushButton>(names::MReadFBtn)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(sink.Boxes.size(), 2u);
    EXPECT_EQ(sink.Boxes[1].Text, "资料内容或档案长度错误 !\n阶层或属性超出范围: P203");
}

TEST_F(LevelAndHideWindow, TheWindowCarriesItsControlsAndItsTable) {
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("选单设定"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* table = Find<QTableWidget>(names::MenuTable);
    ASSERT_NE(table, nullptr);
    // One heading row and 33 item rows, as far as P233; ten columns are the row number and three
    // groups of name, level and attribute.
    EXPECT_EQ(table->rowCount(), 34);
    EXPECT_EQ(table->columnCount(), 10);
    const char* headings[] = {"P1", "阶层", "属性", "P2", "阶层", "属性", "P3", "阶层", "属性"};
    for (int c = 1; c < 10; ++c) EXPECT_EQ(Cell(c, 0), QString::fromUtf8(headings[c - 1])) << c;
    EXPECT_EQ(Cell(0, 1), "01");
    EXPECT_EQ(Cell(0, 33), "33");
    EXPECT_EQ(Cell(1, 26), "CT2");
    EXPECT_EQ(Cell(4, 33), "EVT1");
    EXPECT_EQ(Cell(7, 32), "PRTY");
    EXPECT_EQ(Find<QPushButton>(names::LoadMenuInfoBtn)->toolTip(), "Enter menu number first");
    EXPECT_EQ(Find<QPushButton>(names::LoadAllMenuInfoBtn)->toolTip(), "Load from KV7");
    EXPECT_EQ(Find<QPushButton>(names::UploadAllMenuBtn)->toolTip(), "Write to KV7");
    EXPECT_FALSE(Find<QWidget>(names::MenuEditBox)->isVisible());
    EXPECT_FALSE(Find<QPushButton>(names::MSaveFBtn)->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(names::LoadMenuInfoBtn)->isEnabled());

    Find<QPushButton>(names::LoadAllMenuInfoBtn)->click();
    // The bar must show right after the click, before the line has run at all, and be hidden again
    // once the table is loaded.
    EXPECT_TRUE(Find<QWidget>(names::MenuBar)->isVisible());
    ASSERT_TRUE(Run([&] { return window.Transfer().TableLoaded(); }));
    EXPECT_EQ(Cell(5, 1), QString::fromUtf8("调整"));
    EXPECT_EQ(Cell(9, 32), QString::fromUtf8("显示"));
    EXPECT_TRUE(Find<QWidget>(names::MenuEditBox)->isVisible());
    EXPECT_TRUE(Find<QPushButton>(names::UploadAllMenuBtn)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(names::MenuBar)->isVisible());
    EXPECT_EQ(window.MissingControls(), std::vector<std::string>{});
}

TEST_F(LevelAndHideWindow, AReplySetsTheListsWithoutAWriteAndThePickWrites) {
    Find<QLineEdit>(names::MenuNumber)->setText("234");
    auto* read = Find<QPushButton>(names::LoadMenuInfoBtn);
    ASSERT_TRUE(read->isEnabled());
    // Remembers how many writes the line has seen, so that the request counts below leave out
    // everything before the click.
    const std::size_t from = rig.port.Writes.size();
    read->click();
    auto* level = Find<QComboBox>(names::MenuLevelBox);
    ASSERT_TRUE(Run([&] { return window.Transfer().ReadHide().has_value(); }));
    EXPECT_EQ(level->currentIndex(), 2);
    EXPECT_EQ(Find<QComboBox>(names::MenuHideBox)->currentIndex(), 0);
    EXPECT_TRUE(level->isEnabled());
    // The line runs on after the reply to give an unwanted write time to appear. Three menu
    // requests belong to the read; a fourth would mean that filling the lists had written to the
    // controller.
    rig.RunRequests(rig.port.Writes.size() + 10);
    EXPECT_EQ(rig.MenuRequests(from).size(), 3u);

    // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so the
    // test emits it to act as the operator.
    emit level->activated(1);
    ASSERT_TRUE(Run([&] { return rig.MenuRequests(from).size() >= 4; }));
    // The value is 0x1000 + 234 (0xEA), sent after index 1 was picked.
    EXPECT_EQ(monitor::testing::Describe(rig.MenuRequests(from).back()), "S1 06 112B=10EA");
    // 2 is no item number, so the lists are emptied and disabled and cannot go on showing the
    // values of item 234.
    Find<QLineEdit>(names::MenuNumber)->setText("2");
    EXPECT_FALSE(level->isEnabled());
    EXPECT_EQ(level->currentIndex(), -1);
}

TEST_F(LevelAndHideWindow, FilesAreRefusedOrTakenAndSavedOnlyWhenTheOperatorSaysSo) {
    testing::ScratchFolder folder;
    testing::SimTable table;
    table.Level.fill(1);
    table.Hide.fill(1);
    std::vector<std::uint8_t> bytes = testing::MenuFileBytes(table);
    // One byte more than the 190 of the layout; removing it below turns the same content into a
    // good file.
    bytes.push_back(0);
    testing::WriteBytes(folder.File("long.m$s"), bytes);
    open.Path = folder.File("long.m$s");
    Find<QPushButton>(names::MReadFBtn)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(sink.Boxes.size(), 1u);
    EXPECT_EQ(sink.Boxes[0].Text, text::WrongContent);
    EXPECT_EQ(sink.Boxes[0].Caption, text::DataErrorCaption);
    EXPECT_FALSE(Find<QWidget>(names::MenuEditBox)->isVisible());

    bytes.pop_back();
    testing::WriteBytes(folder.File("good.m$s"), bytes);
    open.Path = folder.File("good.m$s");
    Find<QPushButton>(names::MReadFBtn)->click();
    EXPECT_EQ(Cell(8, 32), QString::fromUtf8("调整"));

    // P332 in the edit group: setting level, shown.
    emit Find<QTableWidget>(names::MenuTable)->cellClicked(32, 8);
    EXPECT_TRUE(Find<QRadioButton>("LevelChooseBtn2")->isChecked());
    Find<QRadioButton>("LevelChooseBtn3")->setChecked(true);
    Find<QPushButton>(names::MEditOKBtn)->click();
    EXPECT_EQ(Cell(8, 32), QString::fromUtf8("设定"));

    // An existing file is replaced only after OK.
    save.Path = folder.File("good.m$s");
    Find<QPushButton>(names::MSaveFBtn)->click();
    // The answer is still false, so the edited table must not reach the file, which keeps its old
    // bytes.
    ASSERT_EQ(sink.Questions.size(), 1u);
    EXPECT_EQ(sink.Questions[0], std::string(text::Overwrite) + save.Path);
    EXPECT_EQ(testing::ReadBytes(save.Path), bytes);
    sink.Answer = true;
    Find<QPushButton>(names::MSaveFBtn)->click();
    // P332 has index 61 + 31 = 92, so its level is byte 184, now the 2 chosen with the third
    // button.
    EXPECT_EQ(testing::ReadBytes(save.Path)[2 * 92], 2);
}

// A file that is refused, for its length, its trailer or because it cannot be read, is
// answered with OK or Cancel, and the table stays as it was.
TEST_F(LevelAndHideWindowWithBoxes, ARefusedFileIsAnsweredWithOkOrCancel) {
    testing::ScratchFolder folder;
    std::vector<std::uint8_t> longer = testing::MenuFileBytes(testing::SimTable{});
    longer.push_back(0);
    testing::WriteBytes(folder.File("long.m$s"), longer);
    std::vector<std::uint8_t> trailer = testing::MenuFileBytes(testing::SimTable{});
    // Only the last trailer byte changes, 34 to 35, so the length is right and the trailer alone
    // causes the refusal.
    trailer.back() = 0x35;
    testing::WriteBytes(folder.File("trailer.m$s"), trailer);
    struct Case {
        std::string file;
        std::string_view text, caption;
    };
    // The third file is never written, so opening it fails and brings a different text and
    // caption.
    const Case cases[] = {{"long.m$s", text::WrongContent, text::DataErrorCaption},
                          {"trailer.m$s", text::WrongContent, text::DataErrorCaption},
                          {"missing.m$s", text::CannotOpen, text::FileErrorCaption}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new watch for each case keeps the count at one box per refused file.
        korvex::testing::MessageBoxWatch watch;
        open.Path = folder.File(c.file);
        Find<QPushButton>(names::MReadFBtn)->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(watch.Boxes.size(), 1u);
        EXPECT_EQ(watch.Boxes[0].Text, platform::ToQt(c.text));
        EXPECT_EQ(watch.Boxes[0].Caption, platform::ToQt(c.caption));
        EXPECT_EQ(watch.Boxes[0].Buttons, QStringList({"确定", "取消"}));
        EXPECT_FALSE(window.Transfer().TableLoaded());
        EXPECT_EQ(Cell(2, 1), QString());
    }
}

// Opened in the monitor's scaled text, the table's rows are taller than a line of it and
// every cell's text is whole in its column.
TEST_F(LevelAndHideWindow, TheTableGrowsWithTheWindowsText) {
    QFont font = window.font();
    font.setPixelSize(24);
    window.setFont(font);
    window.show();
    QApplication::processEvents();
    auto* table = Find<QTableWidget>(names::MenuTable);
    const QFontMetrics text(table->font());
    for (int row = 0; row < table->rowCount(); ++row) {
        EXPECT_GT(table->rowHeight(row), text.height()) << row;
        // Cells without an item are skipped here, which is why the loop asks the table directly
        // instead of using Cell.
        for (int column = 0; column < table->columnCount(); ++column)
            if (const QTableWidgetItem* cell = table->item(row, column))
                EXPECT_LE(text.horizontalAdvance(cell->text()), table->columnWidth(column))
                    << cell->text().toStdString();
    }
    window.hide();
}

}  // namespace
}  // namespace korvex::menus
