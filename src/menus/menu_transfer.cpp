// The menu settings' sequences: one item at a time through the monitor's engine, each step
// decided by the echo or the word that came back. The steps of an item are state, not a flag
// of a request on its way, so a request that timed out or was refused goes out again as it was
// and nothing waits for an answer that will not come.
#include "menus/menu_transfer.h"

#include <algorithm>
#include <cstdio>

#include "link/register_map.h"
#include "menus/menu_texts.h"
#include "monitor/monitor_engine.h"

namespace korvex::menus {

namespace {

constexpr int kBarMaximum = 100;

// Calls the text function for 0 to count - 1, so an entry's position in the list is the attribute
// value itself. The change handlers rely on this when they take the list index as the level or
// hide value.
std::vector<std::string> Choices(std::string_view (*text)(int), int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.emplace_back(text(i));
    return items;
}

// A message of two sentences, one a line: the first a whole text, the second already in the
// operator's language.
std::string TwoLines(std::string_view first, const std::string& second) {
    return korvex::text::Tr(first) + "\n" + second;
}

}  // namespace

// Index 28 gives "P203".
std::string ItemLabel(int index) { return "P" + std::to_string(ItemNumberAt(index)); }

// Sets the state before any table exists: saving, writing all and the edit group become available
// once a full read or a file has supplied one.
MenuTransfer::MenuTransfer(monitor::MonitorEngine& engine) : m_engine(engine) {
    m_display.SetEnabled(names::LoadMenuInfoBtn, false);
    m_display.SetItems(names::MenuLevelBox, Choices(LevelChoiceText, kLevelCount));
    m_display.SetItems(names::MenuHideBox, Choices(HideChoiceText, kHideCount));
    SetListsEnabled(false, true);
    m_display.SetEnabled(names::MSaveFBtn, false);
    m_display.SetEnabled(names::UploadAllMenuBtn, false);
    m_display.SetVisible(names::MenuEditBox, false);
    m_display.SetVisible(names::MenuBar, false);
    m_display.SetValue(names::MenuBar, 0);
    m_display.SetVisible(names::MenuBarLabel, false);

    const std::string_view headings[] = {"P1", text::LevelHeading, text::HideLabel,
                                         "P2", text::LevelHeading, text::HideLabel,
                                         "P3", text::LevelHeading, text::HideLabel};
    // Column 0 holds the row numbers, so the nine headings start at column 1.
    for (int column = 1; column < kTableColumns; ++column) SetCell(column, 0, headings[column - 1]);
    for (int row = 1; row < kTableRows; ++row) {
        // Rows end at 33, so two digits and the terminating zero fit.
        char number[4];
        std::snprintf(number, sizeof number, "%02d", row);
        SetCell(0, row, number);
    }
    // Goes by index rather than by visible row, so that items 234 and 235 get their names in rows
    // 34 and 35 too.
    for (int index = 0; index < kMenuItemCount; ++index) {
        const Cell cell = LevelCellOf(index);
        SetCell(cell.Column - 1, cell.Row, ItemName(index));
    }
}

MenuTransfer::~MenuTransfer() {
    // The engine must not call back into a client that is gone.
    if (m_sequence != MenuSequence::None) m_engine.EndMenuSequence();
}

const std::string& MenuTransfer::CellText(int column, int row) const {
    // The result is a reference, so a position outside the table needs an empty string that
    // outlives the call.
    static const std::string none;
    if (column < 0 || column >= kTableColumns || row < 0 || row >= kCellRows) return none;
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// --- the single item -------------------------------------------------------------------------

void MenuTransfer::MenuNumberChange(std::string_view typed) {
    // What the lists show belongs to the number typed before, so any change of the text clears and
    // disables them until a read is started for the new one.
    SetListsEnabled(false, true);
    m_typedItem = MenuNumberFromText(typed);
    m_readLevel.reset();
    m_readHide.reset();
    m_display.SetEnabled(names::LoadMenuInfoBtn, m_typedItem.has_value());
    Publish();
}

void MenuTransfer::LoadMenuInfoBtnClick() {
    if (!m_typedItem || !MayStart()) return;
    // The sequence works on its own copy of the number: the operator may type another while the
    // read runs, and MenuWord compares the two before it fills the lists.
    m_item = *m_typedItem;
    m_readLevel.reset();
    m_readHide.reset();
    StartSequence(MenuSequence::SingleRead);
    // The lists are enabled as soon as the read starts and stay empty until both words have come;
    // Finish disables them again if the read breaks off.
    SetListsEnabled(true, true);
    Publish();
}

void MenuTransfer::MenuLevelBoxChange(int index) {
    // The lists use -1 for no selection, which ValidLevel refuses, so clearing a list cannot lead
    // to a write.
    if (!m_typedItem || !ValidLevel(index)) return;
    if (!Kv7Selected()) {
        Message(text::Kv7Only);
        return;
    }
    // A single change goes out at once as a parameter write, outside any sequence and without
    // touching m_table. The word is built from both the level and the item number; when none can
    // be built, nothing is sent.
    if (const auto word = link::MenuLevelWriteWord(index, *m_typedItem))
        m_engine.RequestParameterWrite(link::reg::kv7::MenuLevel, *word);
}

void MenuTransfer::MenuHideBoxChange(int index) {
    if (!m_typedItem || !ValidHide(index)) return;
    if (!Kv7Selected()) {
        Message(text::Kv7Only);
        return;
    }
    // The hide value goes to MenuSelectHide, the register that NextMenuRequest also uses to select
    // an item; the helper that builds the word makes the difference.
    if (const auto word = link::MenuHideWriteWord(index, *m_typedItem))
        m_engine.RequestParameterWrite(link::reg::kv7::MenuSelectHide, *word);
}

// --- read all, write all ---------------------------------------------------------------------

void MenuTransfer::LoadAllMenuInfoBtnClick() {
    // A second click on the button of the running sequence is ignored silently; a click during
    // another sequence gets MayStart's message.
    if (m_sequence == MenuSequence::ReadAll || !MayStart()) return;
    // Answers are collected in m_work, so m_table stays as it was until Finish takes over a
    // complete read.
    m_work = m_table;
    // The cells are overwritten as each item comes in, so Finish needs this copy to put them back
    // when the read breaks off.
    m_cellsBefore = m_cells;
    StartSequence(MenuSequence::ReadAll);
    m_display.SetText(names::MenuBarLabel, text::Reading);
    m_display.SetColour(names::MenuBarLabel, monitor::Colour::Green);
    Publish();
}

void MenuTransfer::UploadAllMenuBtnClick() {
    if (m_sequence == MenuSequence::WriteAll || !m_loaded) return;
    // The whole table is checked before the first request, so a bad value at the last index does
    // not leave a controller half written.
    if (const std::optional<int> bad = FirstInvalidIndex(m_table)) {
        Message(OutOfRangeText(*bad, m_table));
        return;
    }
    if (!MayStart()) return;
    // The write sends this copy: a value changed in the edit group meanwhile goes to m_table and
    // does not alter the sequence under way.
    m_work = m_table;
    StartSequence(MenuSequence::WriteAll);
    m_display.SetText(names::MenuBarLabel, text::Writing);
    m_display.SetColour(names::MenuBarLabel, monitor::Colour::Red);
    Publish();
}

// The slot is tested before it is used to fetch a station. The station must also be running, since
// a stopped one does not qualify whatever its model.
bool MenuTransfer::Kv7Selected() const {
    const int slot = m_engine.State().SelectedSlot;
    if (slot < 0 || slot >= monitor::kSlotCount) return false;
    const monitor::MonitorStation& station = m_engine.Station(slot);
    return station.Running && station.Status.Model == link::kModelKv7;
}

// Tells the operator the reason itself, so callers just return. The running sequence is tested
// first, so its message wins when both conditions fail.
bool MenuTransfer::MayStart() {
    if (m_sequence != MenuSequence::None) {
        Message(text::SequenceRunning);
        return false;
    }
    if (!Kv7Selected()) {
        Message(text::Kv7Only);
        return false;
    }
    return true;
}

// Every member that NextMenuRequest reads is set before the engine is handed this object, so a
// request asked for at once is already the right one. The callers fill m_work or m_item beforehand
// for the same reason.
void MenuTransfer::StartSequence(MenuSequence sequence) {
    m_sequence = sequence;
    m_counter = 0;
    // A single read keeps the item its caller has set; the other two begin at index 0, item 101.
    if (sequence != MenuSequence::SingleRead) m_item = ItemNumberAt(0);
    m_selectWritten = m_levelRead = m_hideWritten = false;
    if (sequence != MenuSequence::SingleRead) {
        m_display.SetValue(names::MenuBar, 0);
        m_display.SetVisible(names::MenuBar, true);
        m_display.SetVisible(names::MenuBarLabel, true);
    }
    // Exchanges per item: select, level and hide for a read; hide and level for a write.
    const int items = sequence == MenuSequence::SingleRead ? 3
                      : sequence == MenuSequence::ReadAll  ? 3 * kMenuItemCount
                                                           : 2 * kMenuItemCount;
    // The count is 3 for a single read, 3 * 93 = 279 for a full read and 2 * 93 = 186 for a full
    // write.
    m_engine.StartMenuSequence(*this, items);
}

// Builds the request from the current step and changes no member; MenuEcho, MenuWord and
// RestartReads move the steps. Asking twice without an answer between therefore gives the same
// request.
std::optional<monitor::MenuRequest> MenuTransfer::NextMenuRequest(monitor::MonitorEngine&) {
    std::optional<std::uint16_t> word;
    monitor::MenuRequest request;
    if (m_sequence == MenuSequence::None) return std::nullopt;
    if (m_sequence == MenuSequence::WriteAll) {
        const auto at = static_cast<std::size_t>(m_counter);
        request.Function = link::fn::WriteRegister;
        // Each item takes two writes, hide first and then level. At counter 2 both words are built
        // for item 103, from m_work's entries at index 2.
        if (!m_hideWritten) {
            request.Register = link::reg::kv7::MenuSelectHide;
            word = link::MenuHideWriteWord(m_work.Hide[at], m_item);
        } else {
            request.Register = link::reg::kv7::MenuLevel;
            word = link::MenuLevelWriteWord(m_work.Level[at], m_item);
        }
        if (!word) return std::nullopt;  // refused at the start: never here
        request.CountOrValue = *word;
        return request;
    }
    // A read takes three exchanges: the select word is written, then the level is read, then the
    // hide value. The reads carry no item number, so they mean this item only after the select
    // write has been echoed.
    if (!m_selectWritten) {
        request.Function = link::fn::WriteRegister;
        request.Register = link::reg::kv7::MenuSelectHide;
        word = link::MenuSelectWord(m_item);
        if (!word) return std::nullopt;
        request.CountOrValue = *word;
    } else {
        request.Function = link::fn::ReadRegisters;
        // The hide value is read from the same register the select word was written to.
        request.Register = m_levelRead ? link::reg::kv7::MenuSelectHide : link::reg::kv7::MenuLevel;
        request.CountOrValue = 1;
    }
    return request;
}

// An echo answers a write. In a read the select word is the only write, so the echo opens the way
// to the two reads; in a full write the first echo confirms the hide value and the second
// completes the item.
void MenuTransfer::MenuEcho(monitor::MonitorEngine&) {
    switch (m_sequence) {
        case MenuSequence::SingleRead:
        case MenuSequence::ReadAll:
            m_selectWritten = true;
            break;
        case MenuSequence::WriteAll:
            if (!m_hideWritten)
                m_hideWritten = true;
            else
                Advance();
            break;
        case MenuSequence::None:
            break;
    }
    Publish();
}

void MenuTransfer::MenuWord(monitor::MonitorEngine&, std::uint16_t word) {
    const bool reading =
        m_sequence == MenuSequence::SingleRead || m_sequence == MenuSequence::ReadAll;
    // A word that arrives before the select write was echoed, or outside a read, belongs to no
    // step and is dropped.
    if (!reading || !m_selectWritten) return;
    const int value = link::MenuAttributeFromReply(word);
    // The first word of an item is its level. It waits in m_level, and nothing is stored or shown
    // until the hide value completes the pair.
    if (!m_levelRead) {
        m_level = value;
        m_levelRead = true;
        return;
    }
    if (m_sequence == MenuSequence::SingleRead) {
        m_readLevel = m_level;
        m_readHide = value;
        // The lists show the item still typed; a value no entry has selects none.
        if (m_typedItem == m_item) {
            m_display.SetValue(names::MenuLevelBox, ValidLevel(m_level) ? m_level : -1);
            m_display.SetValue(names::MenuHideBox, ValidHide(value) ? value : -1);
        }
        Finish(true);
        return;
    }
    const auto at = static_cast<std::size_t>(m_counter);
    m_work.Level[at] = static_cast<std::uint8_t>(m_level);
    m_work.Hide[at] = static_cast<std::uint8_t>(value);
    // Shows the item as soon as its pair is complete, from m_work because m_table still holds the
    // former values.
    ShowItemCells(m_counter, m_work);
    Advance();
}

// The attributes read so far may be another item's (a copy or a late answer taken for this
// one): the items are read again from the first.
void MenuTransfer::RestartReads(monitor::MonitorEngine&) {
    // A full read goes back to item 101, and its second pass overwrites the entries already in
    // m_work. A single read keeps its item and only repeats the steps; a write has no reads to
    // repeat and goes on.
    if (m_sequence == MenuSequence::ReadAll) {
        m_counter = 0;
        m_item = ItemNumberAt(0);
        m_display.SetValue(names::MenuBar, 0);
    } else if (m_sequence != MenuSequence::SingleRead) {
        return;
    }
    m_selectWritten = m_levelRead = false;
    Publish();
}

// Called when the current item is complete. After index 92 the counter reaches 93 and the sequence
// ends; otherwise the step flags are cleared so that the next item starts with its first exchange.
void MenuTransfer::Advance() {
    ++m_counter;
    if (m_counter >= kMenuItemCount) {
        Finish(true);
        return;
    }
    // 45 items give 50 and 90 give 100; 91 and 92 would give 101 and 102, hence the cap.
    m_display.SetValue(names::MenuBar, std::min(m_counter * 10 / 9, kBarMaximum));
    m_item = ItemNumberAt(m_counter);
    m_selectWritten = m_levelRead = m_hideWritten = false;
    Publish();
}

void MenuTransfer::MenuAbandoned() {
    if (m_sequence == MenuSequence::None) return;
    std::string why = m_engine.LastFailureText();
    // With no failure text from the engine, the message says that the station stopped or another
    // was selected.
    if (why.empty()) why = text::StationGone;
    const bool writing = m_sequence == MenuSequence::WriteAll;
    const int index = IndexOfItem(m_item).value_or(0);
    // The message is built before Finish, which resets m_sequence, so the wording still matches
    // the sequence that broke off and m_item is the item it stopped at.
    Message(korvex::text::TrArg(writing ? text::WriteAbandonedPattern : text::ReadAbandonedPattern,
                                {ItemLabel(index), korvex::text::Tr(why)}));
    Finish(false);
}

// The common end of all three sequences, done or broken off. A full write leaves m_table and the
// cells alone; a full read either replaces the table or restores the cells.
void MenuTransfer::Finish(bool done) {
    // The kind is kept because m_sequence is cleared next, while the steps below and Ended still
    // need it.
    const MenuSequence sequence = m_sequence;
    // Cleared before the engine is told, so that a MenuAbandoned call arriving from there would
    // return at once instead of finishing twice.
    m_sequence = MenuSequence::None;
    m_engine.EndMenuSequence();
    m_selectWritten = m_levelRead = m_hideWritten = false;
    if (sequence != MenuSequence::SingleRead) {
        m_display.SetVisible(names::MenuBar, false);
        m_display.SetVisible(names::MenuBarLabel, false);
    }
    if (sequence == MenuSequence::ReadAll) {
        if (done) {
            m_table = m_work;
            m_loaded = true;
            m_display.SetEnabled(names::UploadAllMenuBtn, true);
            m_display.SetEnabled(names::MSaveFBtn, true);
            m_display.SetVisible(names::MenuEditBox, true);
        } else {
            // Half a table is no station's table: the cells show what they showed before.
            m_cells = m_cellsBefore;
            m_cellsChanged = true;
        }
        // The edit group's choices depend on both the table and the cells, so they are refreshed
        // after either has changed.
        if (m_selectedIndex) ShowEditChoices();
    }
    if (sequence == MenuSequence::SingleRead && !done) SetListsEnabled(false, true);
    Publish();
    // Comes last, when m_sequence is None and the display is published, so that a listener may
    // start the next sequence from here.
    if (Ended) Ended(sequence, done);
}

// --- the table and the edit group ------------------------------------------------------------

void MenuTransfer::MenuTableClick(int column, int row) {
    const TableClick click = TableClickAt(column, row);
    if (!click.Counts) return;
    // A click on a heading or row number has returned above and keeps the selection; one below a
    // group's last selectable row clears it and disables the edit group.
    m_selectedIndex = click.Index;
    m_display.SetEnabled(names::MenuEditBox, click.Index.has_value());
    if (click.Index) ShowEditChoices();
    Publish();
}

void MenuTransfer::ShowEditChoices() {
    // Callers make sure that an item is selected; the optional is not tested here.
    const int index = *m_selectedIndex;
    const Cell cell = LevelCellOf(index);
    const auto at = static_cast<std::size_t>(index);
    // Radio buttons are numbered from 1; 0 checks none.
    int level = 0;
    int hide = 0;
    // An empty level cell means no level has been shown for this item yet. Its table entry is
    // still 0, which would otherwise appear as a real level 0 and hidden.
    if (!CellText(cell.Column, cell.Row).empty()) {
        if (ValidLevel(m_table.Level[at])) level = m_table.Level[at] + 1;
        if (ValidHide(m_table.Hide[at])) hide = m_table.Hide[at] + 1;
    }
    m_display.SetValue(names::LevelChooseBtn, level);
    m_display.SetValue(names::HideChooseBtn, hide);
}

void MenuTransfer::MEditOKBtnClick(std::optional<int> level, std::optional<int> hide) {
    if (!m_selectedIndex) return;
    const auto at = static_cast<std::size_t>(*m_selectedIndex);
    // An absent or invalid choice leaves that attribute as it is, so level and hide can be changed
    // separately. The change stays in m_table until it is saved or written with the whole table.
    if (level && ValidLevel(*level)) m_table.Level[at] = static_cast<std::uint8_t>(*level);
    if (hide && ValidHide(*hide)) m_table.Hide[at] = static_cast<std::uint8_t>(*hide);
    ShowItemCells(*m_selectedIndex, m_table);
    Publish();
}

void MenuTransfer::ShowItemCells(int index, const MenuAttributes& from) {
    const Cell cell = LevelCellOf(index);
    const auto at = static_cast<std::size_t>(index);
    // A value out of range has no text, and its cell keeps the former one; level and hide are
    // decided separately.
    if (const auto level = LevelCellText(from.Level[at])) SetCell(cell.Column, cell.Row, *level);
    if (const auto hide = HideCellText(from.Hide[at])) SetCell(cell.Column + 1, cell.Row, *hide);
}

void MenuTransfer::ShowAllCells(const MenuAttributes& from) {
    for (int index = 0; index < kMenuItemCount; ++index) ShowItemCells(index, from);
}

// --- files -----------------------------------------------------------------------------------

MenuFileResult MenuTransfer::OpenFile(const std::string& path) {
    MenuAttributes read;
    // Reads into a local table, so a file that is refused leaves the current table, cells and
    // buttons unchanged.
    const MenuFileRead result = ReadMenuFile(path, read);
    switch (result.Result) {
        case MenuFileResult::Good:
            break;
        case MenuFileResult::CannotOpen:
            Message(text::CannotOpen, text::FileErrorCaption);
            return result.Result;
        case MenuFileResult::WrongContent:
            Message(text::WrongContent, text::DataErrorCaption);
            return result.Result;
        case MenuFileResult::BadAttribute:
            // The second line names the first bad item: BadIndex 28 appears as P203.
            Message(TwoLines(text::WrongContent,
                             korvex::text::TrArg(text::BadPairPattern,
                                                 {ItemLabel(result.BadIndex.value_or(0))})),
                    text::DataErrorCaption);
            return result.Result;
    }
    m_table = read;
    m_loaded = true;
    ShowAllCells(m_table);
    // Must follow ShowAllCells, because ShowEditChoices checks no button for an item whose level
    // cell is empty.
    if (m_selectedIndex) ShowEditChoices();
    m_display.SetEnabled(names::MSaveFBtn, true);
    m_display.SetEnabled(names::UploadAllMenuBtn, true);
    m_display.SetVisible(names::MenuEditBox, true);
    Publish();
    return result.Result;
}

bool MenuTransfer::SaveAs(const std::string& path) {
    // A table read from a controller is stored without a range check, so it is checked here,
    // before the file is touched.
    if (const std::optional<int> bad = FirstInvalidIndex(m_table)) {
        Message(TwoLines(text::SaveFailed, OutOfRangeText(*bad, m_table)));
        return false;
    }
    std::string reason;
    if (!WriteMenuFile(path, m_table, &reason)) {
        Message(TwoLines(text::SaveFailed, path + ": " + reason));
        return false;
    }
    return true;
}

std::string MenuTransfer::OutOfRangeText(int index, const MenuAttributes& from) {
    const auto at = static_cast<std::size_t>(index);
    // Expects an index from FirstInvalidIndex. The level is tested first, so if it is valid the
    // hide value must be the bad one: a level of 3 at index 28 is reported with P203 and 3.
    if (!ValidLevel(from.Level[at]))
        return korvex::text::TrArg(text::LevelOutOfRangePattern,
                                   {ItemLabel(index), std::to_string(from.Level[at])});
    return korvex::text::TrArg(text::HideOutOfRangePattern,
                               {ItemLabel(index), std::to_string(from.Hide[at])});
}

// --- what the window shows -------------------------------------------------------------------

void MenuTransfer::SetListsEnabled(bool enabled, bool clear) {
    m_display.SetEnabled(names::MenuLevelBox, enabled);
    m_display.SetEnabled(names::MenuHideBox, enabled);
    // -1 selects no entry. Both callers that clear without enabling do so because the values shown
    // no longer belong to a completed read.
    if (clear) {
        m_display.SetValue(names::MenuLevelBox, -1);
        m_display.SetValue(names::MenuHideBox, -1);
    }
}

void MenuTransfer::SetCell(int column, int row, std::string_view text) {
    // The position is not tested: callers stay within columns 0 to 9 and rows 0 to 35.
    std::string& cell = m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // Rewriting the same text does not count as a change, so Publish does not report the cells for
    // it.
    if (cell == text) return;
    cell = text;
    m_cellsChanged = true;
}

void MenuTransfer::Message(std::string_view text, std::string_view caption) {
    // A device that went away says so itself; what it ended need not say it again.
    if (m_engine.DeviceGone()) return;
    if (ShowMessage) ShowMessage({std::string(text), std::string(caption)});
}

void MenuTransfer::Publish() {
    if (m_cellsChanged) {
        // Cleared before the callback, so a handler that leads back to Publish does not report the
        // same change again.
        m_cellsChanged = false;
        if (CellsChanged) CellsChanged();
    }
    if (m_display.HasChanges() && DisplayChanged) DisplayChanged();
}

}  // namespace korvex::menus
