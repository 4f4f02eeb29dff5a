// A KVN's protection on the parameter panel: the group "TC密码功能" with the radio group
// SLevel (the current protection level) and the lists Pass1..Pass3 (the passwords of levels
// 1..3, "禁能"/"致能"). The station's protection word, read at poll steps 1 and 7, is shown
// here; a level chosen in SLevel is acted on at the next step 7, and a list switched to the
// other item asks for the password. Every password goes out as a parameter write of the
// monitor with its password-write flag set, whose answer makes the monitor identify the
// station again, so that the new protection state is read back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "link/tr.h"
#include "monitor/monitor_engine.h"

namespace korvex::params {

namespace protection_names {
inline constexpr const char* SecurityPl = "SecurityPL";  // "TC密码功能"
inline constexpr const char* SLevel = "SLevel";          // "目前防护等级"
inline constexpr const char* Pass1 = "Pass1";            // "一阶密码"
inline constexpr const char* Pass2 = "Pass2";            // "二阶密码"
inline constexpr const char* Pass3 = "Pass3";            // "三阶密码"
inline const char* PassList(int list) {
    static constexpr const char* kNames[] = {Pass1, Pass2, Pass3};
    return list >= 0 && list < 3 ? kNames[list] : Pass1;
}
}  // namespace protection_names

// The items of SLevel, in order, and of the three password lists.
inline constexpr int kProtectionLevelCount = 4;
inline constexpr const char* kProtectionLevelItems[kProtectionLevelCount] = {
    KX_TR("无防护等级"), KX_TR("可读,SV,AT可写"), KX_TR("PV,SV可擦写"), KX_TR("PV,SV可读")};
inline constexpr const char* kPasswordListItems[2] = {KX_TR("禁能"), KX_TR("致能")};

class KvnProtection {
  public:
    // Takes the engine's ProtectionRead event.
    explicit KvnProtection(monitor::MonitorEngine& engine);
    ~KvnProtection();
    KvnProtection(const KvnProtection&) = delete;
    KvnProtection& operator=(const KvnProtection&) = delete;

    // --- the panel's events ----------------------------------------------------------------
    // The operator picked item 0..3 of SLevel; acted on at the next step 7.
    void SLevelClick(int item);
    // Opening one of the lists Pass1..Pass3 (list 0..2): the display leaves the lists alone
    // until the operator is done with them.
    void Pass1DropDown(int list);
    // Closing a list with item 0 or 1 chosen.
    void Pass1CloseUp(int list, int item);
    // The password dialog closed: the password when four hex digits were entered, else
    // nothing (Cancel, or the dialog closed with fewer digits).
    void PasswordDialogClosed(std::optional<std::uint16_t> password);

    // The window shows TKVNPassword (the CLI answers with the password it read instead).
    std::function<void()> ShowPasswordDialog;
    // A password write to `reg` was handed to the monitor (the word itself is not told).
    std::function<void(std::uint16_t reg)> PasswordWriteRequested;

    // --- the engine's event ----------------------------------------------------------------
    // The protection word of `slot` was read at poll step 1 or 7.
    void ProtectionRead(int slot, int step);
    // SLevel, Pass1..Pass3 from the selected KVN's protection word.
    void ShowProtectionState(int slot);

    // --- state -----------------------------------------------------------------------------
    // SLevel's item as the operator left it or the station last showed it.
    int LevelItem() const { return m_levelItem; }
    // The remembered item of a password list (0 "禁能", 1 "致能").
    int Remembered(int list) const { return m_remembered.at(static_cast<std::size_t>(list)); }
    // A password operation of the selected station is under way: the dialog is open for it,
    // or a password write has not been answered yet.
    bool Pending() const;
    bool DialogOpen() const { return m_dialog.Open; }
    // The register the dialog's password goes to.
    std::uint16_t WriteRegister() const { return m_dialog.Register; }

  private:
    void ChangeLevel(const monitor::MonitorStation& station);
    void OpenDialog(std::uint16_t reg);
    bool RequestPasswordWrite(std::uint16_t reg, std::uint16_t value);
    // The dialog was opened for the station selected now (same slot, same address).
    bool DialogForSelected() const;

    monitor::MonitorEngine& m_engine;
    int m_levelItem = 0;
    std::array<int, 3> m_remembered{};
    struct Dialog {
        bool Open = false;
        std::uint16_t Register = 0;
        int Slot = -1;
        int Address = 0;
    } m_dialog;
};

}  // namespace korvex::params
