// The KV7 menu settings of the window TLevelAndHide, without Qt: the attribute table, the
// single-item read, the read-all and write-all sequences through the monitor's exchange engine
// (0x112A selects an item and carries its hide attribute, 0x112B its level), the single writes
// of the two lists, the edit group and the .m$s files. What the window's controls show is kept
// as DisplayData by control name; the table's cells as texts by column and row.
//
// A sequence runs only for a running KV7 selected in the monitor: the other families refuse
// 0x112A. A request that times out or is refused is sent again by the engine; when the engine
// gives the station up (it stopped answering, it keeps refusing, it was stopped or deselected)
// the sequence ends with a message, the table keeps what it held before the sequence and the
// buttons are usable again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "menus/menu_file.h"
#include "menus/menu_items.h"
#include "monitor/display_data.h"
#include "monitor/monitor_requests.h"

namespace korvex::monitor {
class MonitorEngine;
}

namespace korvex::menus {

namespace names {
inline constexpr const char* Window = "LevelAndHide";
inline constexpr const char* MenuNumber = "MenuNumber";
inline constexpr const char* LoadMenuInfoBtn = "LoadMenuInfoBtn";
inline constexpr const char* MenuLevelBox = "MenuLevelBox";
inline constexpr const char* MenuHideBox = "MenuHideBox";
inline constexpr const char* LoadAllMenuInfoBtn = "LoadAllMenuInfoBtn";
inline constexpr const char* MReadFBtn = "MReadFBtn";
inline constexpr const char* MSaveFBtn = "MSaveFBtn";
inline constexpr const char* UploadAllMenuBtn = "UploadAllMenuBtn";
inline constexpr const char* RetBtn = "RetBtn";
inline constexpr const char* MenuTable = "MenuTable";
inline constexpr const char* MenuEditBox = "MenuEditBox";
// The two radio groups inside MenuEditBox; their buttons carry the group's name and 1, 2, 3.
inline constexpr const char* LevelChooseBtn = "LevelChooseBtn";
inline constexpr const char* HideChooseBtn = "HideChooseBtn";
inline constexpr const char* MEditOKBtn = "MEditOKBtn";
inline constexpr const char* MenuBar = "MenuBar";
inline constexpr const char* MenuBarLabel = "MenuBarLabel";
}  // namespace names

enum class MenuSequence { None, SingleRead, ReadAll, WriteAll };

// A message box: its text and caption ("" for the program's title).
struct MenuNotice {
    std::string Text;
    std::string Caption;
};

class MenuTransfer final : public monitor::MenuClient {
  public:
    explicit MenuTransfer(monitor::MonitorEngine& engine);
    ~MenuTransfer() override;
    MenuTransfer(const MenuTransfer&) = delete;
    MenuTransfer& operator=(const MenuTransfer&) = delete;

    // --- what the owner shows ------------------------------------------------------------
    // Controls changed: render Display().TakeChanges().
    std::function<void()> DisplayChanged;
    // Cells of MenuTable changed: read them with CellText.
    std::function<void()> CellsChanged;
    // May be called from inside the engine's handlers: a window queues its box.
    std::function<void(const MenuNotice&)> ShowMessage;
    // Every sequence ends with one call: done (true) or broken off.
    std::function<void(MenuSequence, bool done)> Ended;

    // --- the window's events -------------------------------------------------------------
    void MenuNumberChange(std::string_view text);
    void LoadMenuInfoBtnClick();
    // The operator picked an entry of a list (a reply setting the list raises nothing).
    void MenuLevelBoxChange(int index);
    void MenuHideBoxChange(int index);
    void LoadAllMenuInfoBtnClick();
    void UploadAllMenuBtnClick();
    void MenuTableClick(int column, int row);
    // The checked level (0..2) and hide (0..1) radio buttons; nullopt when none is checked.
    void MEditOKBtnClick(std::optional<int> level, std::optional<int> hide);
    // After the open dialog: the file replaces the table, or a message says why not.
    MenuFileResult OpenFile(const std::string& path);
    // After the save dialog and the overwrite question: true when written.
    bool SaveAs(const std::string& path);

    // --- state ---------------------------------------------------------------------------
    const MenuAttributes& Attributes() const { return m_table; }
    // A read-all completed or a file was opened: every item holds an attribute pair.
    bool TableLoaded() const { return m_loaded; }
    MenuSequence Running() const { return m_sequence; }
    int CurrentItem() const { return m_item; }
    int Counter() const { return m_counter; }
    std::optional<int> SelectedIndex() const { return m_selectedIndex; }
    // What the single-item read gave (nullopt until it did).
    std::optional<int> ReadLevel() const { return m_readLevel; }
    std::optional<int> ReadHide() const { return m_readHide; }
    // The text of MenuTable's cell (rows 0..35; rows 34 and 35 are never shown).
    const std::string& CellText(int column, int row) const;
    monitor::DisplayData& Display() { return m_display; }
    const monitor::DisplayData& Display() const { return m_display; }

    // --- the engine's calls --------------------------------------------------------------
    std::optional<monitor::MenuRequest> NextMenuRequest(monitor::MonitorEngine& engine) override;
    void MenuEcho(monitor::MonitorEngine& engine) override;
    void MenuWord(monitor::MonitorEngine& engine, std::uint16_t word) override;
    void MenuAbandoned() override;
    void RestartReads(monitor::MonitorEngine& engine) override;

  private:
    bool Kv7Selected() const;
    bool MayStart();
    void StartSequence(MenuSequence sequence);
    void Advance();
    void Finish(bool done);
    void ShowItemCells(int index, const MenuAttributes& from);
    void ShowAllCells(const MenuAttributes& from);
    void ShowEditChoices();
    void SetListsEnabled(bool enabled, bool clear);
    void SetCell(int column, int row, std::string_view text);
    void Message(std::string_view text, std::string_view caption = {});
    static std::string OutOfRangeText(int index, const MenuAttributes& from);
    void Publish();

    monitor::MonitorEngine& m_engine;
    monitor::DisplayData m_display;
    std::array<std::array<std::string, kTableColumns>, kCellRows> m_cells{};
    bool m_cellsChanged = false;
    // The cells as a read-all found them: a read-all broken off shows them again.
    std::array<std::array<std::string, kTableColumns>, kCellRows> m_cellsBefore{};

    MenuAttributes m_table;
    bool m_loaded = false;
    // What a read-all reads into (the table takes it when complete) and what a write-all
    // writes from (edits meanwhile do not change what is written).
    MenuAttributes m_work;
    std::optional<int> m_selectedIndex;

    MenuSequence m_sequence = MenuSequence::None;
    int m_item = 0;
    int m_counter = 0;
    // The steps of one item: the select written and its level read (reads); its hide attribute
    // written (write-all).
    bool m_selectWritten = false;
    bool m_levelRead = false;
    bool m_hideWritten = false;
    int m_level = 0;
    // The single-item read: the item typed, and what came back.
    std::optional<int> m_typedItem;
    std::optional<int> m_readLevel;
    std::optional<int> m_readHide;
};

// "P203" for the item at `index`.
std::string ItemLabel(int index);

}  // namespace korvex::menus
