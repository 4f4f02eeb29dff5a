// The menu settings window TLevelAndHide ("选单设定", stays on top): the single menu setting,
// the all-menu setting with its table MenuTable and the edit group, and the progress bar. It
// forwards the operator's events to its MenuTransfer and renders what that keeps by control
// name; the controller traffic goes through the monitor's engine.
#pragma once

#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "menus/menu_transfer.h"
#include "monitor/ui/display_renderer.h"

class QLineEdit;
class QTableWidget;
class QGridLayout;

namespace korvex::monitor {
class MonitorEngine;
}
namespace korvex::platform {
class FileDialog;
class MessageSink;
}  // namespace korvex::platform

namespace korvex::menus {

class TLevelAndHide final : public QWidget {
  public:
    // `messages` shows the boxes (null: none are shown).
    TLevelAndHide(monitor::MonitorEngine& engine, platform::MessageSink* messages,
                  QWidget* parent = nullptr);
    ~TLevelAndHide() override;

    MenuTransfer& Transfer() { return m_transfer; }
    // The open and save dialogs (the window has its own with the menu file filter; a test
    // gives scripted ones).
    void SetFileDialogs(platform::FileDialog* open, platform::FileDialog* save);

    // The events of the controls, by their names.
    void FormShow();
    void MenuNumberChange();
    void LoadMenuInfoBtnClick();
    void MenuLevelBoxChange(int index);
    void MenuHideBoxChange(int index);
    void LoadAllMenuInfoBtnClick();
    void UploadAllMenuBtnClick();
    void MenuTableClick(int column, int row);
    void MEditOKBtnClick();
    void MReadFBtnClick();
    void MSaveFBtnClick();
    void RetBtnClick();

    // Names the transfer has set that no control of this window carries.
    std::vector<std::string> MissingControls() const {
        return {m_missing.begin(), m_missing.end()};
    }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Build();
    void Render();
    void RenderCells();
    void FitToScreen();
    // The level choices `columns` a row.
    void PlaceLevelChoices(int columns);

    MenuTransfer m_transfer;
    platform::MessageSink* m_messages;
    monitor::DisplayRenderer m_renderer{*this};
    std::unique_ptr<platform::FileDialog> m_ownOpen;
    std::unique_ptr<platform::FileDialog> m_ownSave;
    platform::FileDialog* m_openDialog = nullptr;
    platform::FileDialog* m_saveDialog = nullptr;
    QLineEdit* m_menuNumber = nullptr;
    QTableWidget* m_table = nullptr;
    QGridLayout* m_levelGrid = nullptr;
    std::vector<QWidget*> m_levelChoices;
    std::set<std::string> m_missing;
    bool m_fitted = false;
};

}  // namespace korvex::menus
