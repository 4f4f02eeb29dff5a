#include "params/ui/drop_down_list.h"

#include <QPointer>
#include <QTimer>

namespace korvex::params {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {}

void DropDownList::showPopup() {
    m_open = true;
    if (DroppedDown) DroppedDown();
    QComboBox::showPopup();
}

void DropDownList::hidePopup() {
    QComboBox::hidePopup();
    if (!m_open) return;
    m_open = false;
    // The chosen item becomes current after the popup has gone.
    QPointer<DropDownList> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->ClosedUp) self->ClosedUp(self->currentIndex());
    });
}

}  // namespace korvex::params
