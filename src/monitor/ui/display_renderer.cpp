/*
 * Carries the values of a DisplayData over to the Qt objects that bear the same names. Apply finds
 * each object by name and hands it with its ControlView to ApplyTo, which sorts menus, actions and
 * widgets apart and sets just the fields that hold a value. An empty field leaves the control as
 * it was, so the order of the fields matters only where one builds on another, as a list's index
 * does on its items.
 */
#include "monitor/ui/display_renderer.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>

#include "monitor/ui/face_panel.h"
#include "monitor/ui/lamp.h"
#include "platform/widgets/text.h"

namespace korvex::monitor {

QColor ToQColor(Colour colour) {
    switch (colour) {
        case Colour::Black:
            return Qt::black;
        case Colour::White:
            return Qt::white;
        case Colour::Red:
            return QColor(255, 0, 0);
        case Colour::Lime:
            return QColor(0, 255, 0);
        case Colour::Green:
            return QColor(0, 128, 0);
        case Colour::Yellow:
            return QColor(255, 255, 0);
        case Colour::Blue:
            return QColor(0, 0, 255);
        case Colour::SkyBlue:
            return QColor(166, 202, 240);
        case Colour::Fuchsia:
            return QColor(255, 0, 255);
        case Colour::Grey:
            return QColor(128, 128, 128);
        case Colour::Silver:
            return QColor(192, 192, 192);
    }
    // Reached only by a value outside the listed colours.
    return Qt::gray;
}

namespace {

// Each kind of object keeps its text under a different property; a kind not listed is left alone.
void SetText(QObject& o, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(&o)) {
        a->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(&o)) {
        // Setting the same text again would still move the cursor and drop the selection and undo
        // history of an edit in use.
        if (e->text() != text) e->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(&o)) {
        l->setText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(&o)) {
        b->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(&o)) {
        g->setTitle(text);
    } else if (auto* c = qobject_cast<QComboBox*>(&o)) {
        // What a list shows while it has no item ("无法存取").
        c->setPlaceholderText(text);
    }
}

void SetColour(QWidget& w, Colour colour) {
    const QColor c = ToQColor(colour);
    if (auto* lamp = dynamic_cast<Lamp*>(&w)) {
        lamp->SetColour(c);
    } else if (auto* bar = qobject_cast<QProgressBar*>(&w)) {
        // The bar's filled part is coloured through a style sheet, with the colour written as
        // "#rrggbb": Lime becomes "#00ff00".
        bar->setStyleSheet(QString("QProgressBar { border: 1px solid gray; background: white; }"
                                   "QProgressBar::chunk { background-color: %1; }")
                               .arg(c.name()));
    } else {
        // Window is the background role of labels and panels, Base that of edits. Plain widgets do
        // not paint their own background unless autoFillBackground is on.
        QPalette p = w.palette();
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Base, c);
        w.setPalette(p);
        w.setAutoFillBackground(true);
    }
}

// Sets the text roles of labels, edits and buttons alike. It starts from the widget's present
// palette, so a background given by SetColour survives.
void SetFontColour(QWidget& w, Colour colour) {
    QPalette p = w.palette();
    const QColor c = ToQColor(colour);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w.setPalette(p);
}

Qt::Alignment ToQt(Align a) {
    switch (a) {
        case Align::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case Align::Centre:
            return Qt::AlignCenter;
        case Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft;
}

}  // namespace

// Only a hit is remembered, so a name that was not found is searched for again at the next call
// and can turn up once its control exists.
QObject* DisplayRenderer::Find(const std::string& name) {
    auto it = m_cache.find(name);
    if (it != m_cache.end()) return it->second;
    QObject* o = m_root.findChild<QObject*>(platform::ToQt(name));
    if (o) m_cache[name] = o;
    return o;
}

// A name without an object does not stop the others; it is returned to the caller, in the order
// given and once for each time it was asked for.
std::vector<std::string> DisplayRenderer::Apply(const DisplayData& display,
                                                const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        QObject* o = Find(name);
        if (!o) {
            missing.push_back(name);
            continue;
        }
        ApplyTo(*o, display.At(name));
    }
    return missing;
}

void DisplayRenderer::ApplyTo(QObject& target, const ControlView& v) {
    // A QMenu is also a QWidget, so it must be caught before the widget part: setVisible on the
    // menu itself would act on its popup, while its entry in the menu bar belongs to menuAction.
    // Its text is not set here.
    if (auto* menu = qobject_cast<QMenu*>(&target)) {
        if (v.Enabled) menu->menuAction()->setEnabled(*v.Enabled);
        if (v.Visible) menu->menuAction()->setVisible(*v.Visible);
        return;
    }
    if (v.Text) SetText(target, platform::ToQt(*v.Text));
    // Actions are not widgets and have no colour, font or position to set, so they end here.
    if (auto* action = qobject_cast<QAction*>(&target)) {
        if (v.Enabled) action->setEnabled(*v.Enabled);
        if (v.Checked) action->setChecked(*v.Checked);
        if (v.Visible) action->setVisible(*v.Visible);
        return;
    }
    auto* w = qobject_cast<QWidget*>(&target);
    if (!w) return;
    if (v.Colour) {
        SetColour(*w, *v.Colour);
        // The colour's name is also kept as a property of the widget. Only a pointer is passed, so
        // ColourName must return text that ends in a zero byte.
        w->setProperty("korvexColour", QString::fromUtf8(ColourName(*v.Colour).data()));
    }
    if (v.FontColour) {
        SetFontColour(*w, *v.FontColour);
        w->setProperty("korvexFontColour", QString::fromUtf8(ColourName(*v.FontColour).data()));
    }
    // A scaled height can round down to 0, for example 12 design pixels at window height 40 (480 /
    // 658), and QFont accepts only sizes above 0.
    if (v.FontHeight && *v.FontHeight > 0) {
        QFont f = w->font();
        f.setPixelSize(*v.FontHeight);
        w->setFont(f);
    }
    if (v.Alignment) {
        if (auto* l = qobject_cast<QLabel*>(w)) l->setAlignment(ToQt(*v.Alignment));
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setAlignment(ToQt(*v.Alignment));
    }
    if (v.Items) {
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            // A new item list must not raise the operator's change events.
            const QSignalBlocker quiet(box);
            box->clear();
            for (const std::string& item : *v.Items) box->addItem(platform::ToQt(item));
            // Without a Value the new list has nothing selected, and the box shows its placeholder
            // text.
            box->setCurrentIndex(v.Value ? *v.Value : -1);
        }
    }
    if (v.Value) {
        if (auto* bar = qobject_cast<QProgressBar*>(w)) bar->setValue(*v.Value);
        // After a new list the box already stands at this index, so nothing is raised. When Value
        // comes alone and differs, the change signal does go out, as no blocker is active here.
        if (auto* box = qobject_cast<QComboBox*>(w)) box->setCurrentIndex(*v.Value);
        // A radio group (SLevel): its buttons are named after it with their item number.
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // Value 2 for SLevel checks the button named "SLevel2"; a number no button bears
            // clears them all.
            const QString checked = w->objectName() + QString::number(*v.Value);
            for (auto* radio : group->findChildren<QRadioButton*>()) {
                const QSignalBlocker quiet(radio);
                // Qt does not let the checked button of an exclusive group be unchecked directly,
                // so exclusivity is lifted while each button is set.
                radio->setAutoExclusive(false);
                radio->setChecked(radio->objectName() == checked);
                radio->setAutoExclusive(true);
            }
        }
    }
    if (v.OffsetX) {
        // The face's controls have design places of their own, at the face's scale.
        if (w->property("korvexDesignRect").isValid()) {
            SetFaceOffsetX(*w, *v.OffsetX);
        } else {
            // The position is recorded at the first offset only, and each later offset counts from
            // there: a control designed at x 50 goes to 60 for offset 10 and then to 54 for offset
            // 4, not 64. The widget must therefore still stand at its design place at the first
            // call.
            auto [it, fresh] = m_designPositions.try_emplace(w, w->pos());
            w->move(it->second + QPoint(*v.OffsetX, 0));
        }
    }
    if (v.Enabled) w->setEnabled(*v.Enabled);
    // Not blocked, unlike the radio buttons: a changed check state raises the button's toggled
    // signal.
    if (v.Checked)
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(*v.Checked);
    // Comes last, so a control that this call makes visible appears with its new text, colours and
    // place.
    if (v.Visible) w->setVisible(*v.Visible);
}

}  // namespace korvex::monitor
