#include "shell/ui/apply_control_states.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/widgets/text.h"

namespace korvex::shell {

namespace {

void SetText(QWidget& w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(&w)) {
        // Re-setting an unchanged text would move the cursor of a field being typed in.
        if (e->text() != text) e->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(&w)) {
        l->setText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
        b->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(&w)) {
        g->setTitle(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(&w)) {
        if (p->toPlainText() != text) p->setPlainText(text);
    }
}

}  // namespace

std::vector<std::string> ApplyControlStates(QWidget& root, const ControlStates& states) {
    std::vector<std::string> missing;
    for (const ControlState& s : states) {
        QWidget* w = root.objectName() == platform::ToQt(s.Name)
                         ? &root
                         : root.findChild<QWidget*>(platform::ToQt(s.Name));
        if (!w) {
            missing.push_back(s.Name);
            continue;
        }
        if (s.MaxLength)
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(*s.MaxLength);
        if (s.Text) SetText(*w, platform::ToQt(*s.Text));
        if (s.Visible) w->setVisible(*s.Visible);
        if (s.Enabled) w->setEnabled(*s.Enabled);
    }
    return missing;
}

}  // namespace korvex::shell
