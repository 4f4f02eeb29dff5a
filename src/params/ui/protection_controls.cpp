#include "params/ui/protection_controls.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <string>

#include "params/hidden_commands.h"
#include "params/parameter_panel.h"
#include "params/protection.h"
#include "params/ui/drop_down_list.h"
#include "params/ui/kvn_password.h"

namespace korvex::params {

namespace {

// Mouse events of a plain label or panel, which has no click signal of its own.
class MouseHook final : public QObject {
  public:
    MouseHook(QObject* parent, QEvent::Type type, std::function<void()> action)
        : QObject(parent), m_type(type), m_action(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == m_type && m_action) m_action();
        return QObject::eventFilter(watched, event);
    }

  private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

void OnMouse(QWidget* w, QEvent::Type type, std::function<void()> action) {
    if (w) w->installEventFilter(new MouseHook(w, type, std::move(action)));
}

}  // namespace

void ConnectProtectionControls(QWidget& paraPanel, KvnProtection& protection,
                               HiddenCommands& commands, ParameterPanel& panel,
                               TKVNPassword& dialog) {
    for (int item = 0; item < kProtectionLevelCount; ++item) {
        const QString name = QString(protection_names::SLevel) + QString::number(item);
        if (auto* radio = paraPanel.findChild<QRadioButton*>(name))
            QObject::connect(radio, &QRadioButton::clicked, radio,
                             [&protection, item] { protection.SLevelClick(item); });
    }
    for (int list = 0; list < 3; ++list) {
        auto* box = paraPanel.findChild<DropDownList*>(protection_names::PassList(list));
        if (!box) continue;
        box->DroppedDown = [&protection, list] { protection.Pass1DropDown(list); };
        box->ClosedUp = [&protection, list](int item) {
            protection.Pass1CloseUp(list, item < 0 ? protection.Remembered(list) : item);
        };
    }
    if (auto* edit = paraPanel.findChild<QLineEdit*>("PassEdit")) {
        // First, while the text is still there: the panel's layout keeps SecurityPL and
        // AddFuncPL hidden while the field holds the adjustment access code.
        QObject::connect(edit, &QLineEdit::returnPressed, edit,
                         [edit, &panel] { panel.HiddenCommand = edit->text().toStdString(); });
        ConnectHiddenCommandField(*edit, commands);
    }
    OnMouse(paraPanel.findChild<QWidget*>("FWVersion"), QEvent::MouseButtonDblClick,
            [&commands] { commands.FWVersionDblClick(); });
    OnMouse(paraPanel.findChild<QWidget*>("PassLb"), QEvent::MouseButtonPress,
            [&commands] { commands.PassLbClick(); });
    dialog.AttachTo(protection);
}

}  // namespace korvex::params
