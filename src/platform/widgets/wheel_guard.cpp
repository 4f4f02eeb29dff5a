/*
 * Redirects wheel turns from unfocused value controls to the scrolling area around them. One
 * filter object, owned by the root widget, sits on the root and all its descendants and extends
 * itself as children are added. Other events pass through untouched.
 */
#include "platform/widgets/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

namespace korvex::platform {

namespace {

bool TakesValueByWheel(const QObject* o) {
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           qobject_cast<const QLineEdit*>(o);
}

class WheelGuard final : public QObject {
  public:
    explicit WheelGuard(QWidget& root) : QObject(&root) { Watch(root); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt can report a child before its own constructor has run, when its real class is not
        // known yet. So the filter goes on any widget, and the kind of control is asked at the
        // wheel turn.
        if (event->type() == QEvent::ChildAdded) {
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                Watch(*w);
        } else if (event->type() == QEvent::Wheel && TakesValueByWheel(watched) &&
                   !static_cast<QWidget*>(watched)->hasFocus()) {
            // The scrolling area around it takes the turn, as if nothing were under the cursor.
            for (QWidget* p = static_cast<QWidget*>(watched)->parentWidget(); p;
                 p = p->parentWidget()) {
                if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                    QCoreApplication::sendEvent(area->viewport(), event);
                    break;
                }
            }
            // The turn ends here even if no scrolling area was found, so the value stays as it is.
            return true;
        }
        return false;
    }

  private:
    void Watch(QWidget& w) {
        // ChildAdded reaches only the direct parent, so each descendant needs the filter too.
        // Installing it twice does no harm: Qt keeps one entry per filter object.
        w.installEventFilter(this);
        for (QWidget* child : w.findChildren<QWidget*>()) child->installEventFilter(this);
    }
};

}  // namespace

void KeepWheelForScrolling(QWidget& root) { new WheelGuard(root); }

}  // namespace korvex::platform
