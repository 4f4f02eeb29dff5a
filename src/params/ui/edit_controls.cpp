/*
 * Ties the parameter panel's widgets, looked up by their catalogue names, to the ParameterEditor.
 * The widgets only report what the operator did; the editor decides, and a list whose choice was
 * not taken is set back through showStationValue. The connections keep references to the panel and
 * the editor, so both must outlive them. Run it once per panel: a second run would connect edits,
 * switches and buttons twice, and one click would count as two.
 */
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

bool IsPasswordList(const std::string& name) {
    for (int list = 0; list < 3; ++list)
        if (name == protection_names::PassList(list)) return true;
    return false;
}

void ConnectEditControls(QWidget& paraPanel, ParameterEditor& editor,
                         platform::MessageSink* messages,
                         std::function<void(const std::string& list)> showStationValue) {
    // Without a message sink the answer is no.
    editor.Confirm = [&paraPanel, messages](std::string_view question) {
        return messages && messages->Confirm(&paraPanel, question);
    };
    editor.RecolourSwitch = [&paraPanel](const std::string& name, bool bitSet) {
        // setChecked does not emit clicked, so showing the bit does not come back as a new click.
        if (auto* b = paraPanel.findChild<QAbstractButton*>(QString::fromStdString(name)))
            b->setChecked(bitSet);
    };
    for (const PanelControl& c : PanelControls()) {
        const QString name = QString::fromStdString(c.Name);
        switch (c.Kind) {
            case ControlKind::List: {
                // A list has room for one handler per event; setting them here would replace those
                // of the protection.
                if (IsPasswordList(c.Name)) break;  // the KVN protection's
                auto* box = paraPanel.findChild<DropDownList*>(name);
                if (!box) break;
                // A list closed on the item it showed when it opened changes nothing.
                struct Opening {
                    int Item = -1;
                    bool Open = false;  // from its opening until its close-up has run
                };
                // Shared by the three handlers below, which need the same record of the opening.
                auto opened = std::make_shared<Opening>();
                // Runs before the popup appears, so currentIndex is still the item to compare with
                // at the close.
                box->DroppedDown = [box, opened] { *opened = {box->currentIndex(), true}; };
                box->ClosedUp = [&editor, opened, n = c.Name, showStationValue](int item) {
                    opened->Open = false;
                    // Opened on item 0 and closed on 0, or with no item (-1), the editor is not
                    // asked; closed on 2, it is.
                    if (item < 0 || item == opened->Item) return;
                    const WriteDecision d =
                        n == "PIDitemX" ? editor.PidGroupChosen(item) : editor.ListChosen(n, item);
                    // With any other verdict the list would go on showing an item the station was
                    // not given.
                    if (d.Verdict != WriteVerdict::Write &&
                        d.Verdict != WriteVerdict::DecimalPointOnly && showStationValue)
                        showStationValue(n);
                };
                // Changed without its popup (the keys, the wheel over the focused list):
                // nothing is written, so the list shows the station's item again.
                QObject::connect(box, &QComboBox::activated, box,
                                 [opened, n = c.Name, showStationValue] {
                                     // After a choice in the popup, activated arrives while Open
                                     // is still true, because ClosedUp waits for the event loop.
                                     // The choice is then left for ClosedUp to handle.
                                     if (!opened->Open && showStationValue) showStationValue(n);
                                 });
                break;
            }
            case ControlKind::Edit: {
                // PDOffset is shown only; PassEdit is the hidden command field.
                if (c.Name == "PDOffset" || c.Name == "PassEdit") break;
                auto* edit = paraPanel.findChild<QLineEdit*>(name);
                if (!edit) break;
                // Only Enter hands the text over; leaving the field sends nothing from here.
                QObject::connect(edit, &QLineEdit::returnPressed, edit,
                                 [&editor, edit, n = c.Name] {
                                     editor.TypedValue(n, edit->text().toStdString());
                                 });
                break;
            }
            case ControlKind::Switch: {
                auto* b = paraPanel.findChild<QAbstractButton*>(name);
                if (!b) break;
                // Qt has already toggled the button when clicked arrives. With the bit at 0 a
                // click checks it, the handler unchecks it, and RecolourSwitch checks it again
                // once the editor reports the bit as set.
                QObject::connect(b, &QAbstractButton::clicked, b, [&editor, b, n = c.Name] {
                    // The switch shows the bit the station holds until the editor says.
                    b->setChecked(!b->isChecked());
                    editor.SwitchClicked(n);
                });
                break;
            }
            case ControlKind::Button: {
                // Other buttons of the catalogue get no connection here.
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
