#include "params/ui/edit_controls.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QObject>
#include <QWidget>
#include <memory>
#include <string>

#include "params/panel_catalogue.h"
#include "params/parameter_write_editor.h"
#include "params/protection.h"
#include "params/ui/drop_down_list.h"
#include "platform/widgets/message_sink.h"

namespace korvex::params {

namespace {

bool IsPasswordList(const std::string& name) {
    for (int list = 0; list < 3; ++list)
        if (name == protection_names::PassList(list)) return true;
    return false;
}

}  // namespace

void ConnectEditControls(QWidget& paraPanel, ParameterEditor& editor,
                         platform::MessageSink* messages) {
    editor.Confirm = [&paraPanel, messages](std::string_view question) {
        return messages && messages->Confirm(&paraPanel, question);
    };
    editor.RecolourSwitch = [&paraPanel](const std::string& name, bool bitSet) {
        if (auto* b = paraPanel.findChild<QAbstractButton*>(QString::fromStdString(name)))
            b->setChecked(bitSet);
    };
    for (const PanelControl& c : PanelControls()) {
        const QString name = QString::fromStdString(c.Name);
        switch (c.Kind) {
            case ControlKind::List: {
                if (IsPasswordList(c.Name)) break;  // the KVN protection's
                auto* box = paraPanel.findChild<DropDownList*>(name);
                if (!box) break;
                // A list closed on the item it showed when it opened changes nothing.
                auto opened = std::make_shared<int>(-1);
                box->DroppedDown = [box, opened] { *opened = box->currentIndex(); };
                box->ClosedUp = [&editor, opened, n = c.Name](int item) {
                    if (item < 0 || item == *opened) return;
                    if (n == "PIDitemX")
                        editor.PidGroupChosen(item);
                    else
                        editor.ListChosen(n, item);
                };
                break;
            }
            case ControlKind::Edit: {
                // PDOffset is shown only; PassEdit is the hidden command field.
                if (c.Name == "PDOffset" || c.Name == "PassEdit") break;
                auto* edit = paraPanel.findChild<QLineEdit*>(name);
                if (!edit) break;
                QObject::connect(edit, &QLineEdit::returnPressed, edit,
                                 [&editor, edit, n = c.Name] {
                                     editor.TypedValue(n, edit->text().toStdString());
                                 });
                break;
            }
            case ControlKind::Switch: {
                auto* b = paraPanel.findChild<QAbstractButton*>(name);
                if (!b) break;
                QObject::connect(b, &QAbstractButton::clicked, b, [&editor, b, n = c.Name] {
                    // The switch shows the bit the station holds until the editor says.
                    b->setChecked(!b->isChecked());
                    editor.SwitchClicked(n);
                });
                break;
            }
            case ControlKind::Button: {
                if (c.Name != "ClearBt1" && c.Name != "ClearBt2") break;
                auto* b = paraPanel.findChild<QAbstractButton*>(name);
                if (!b) break;
                QObject::connect(b, &QAbstractButton::clicked, b,
                                 [&editor, n = c.Name] { editor.FactoryButton(n); });
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace korvex::params
