/*
 * Extends a combo box with an opening and a closing event, a small minimum width and shortened
 * text. showPopup and hidePopup are paired through m_open, so one opening gives at most one
 * ClosedUp. That call comes later from the event loop, when the choice has become current.
 */
#include "params/ui/drop_down_list.h"

#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>
#include <algorithm>

namespace korvex::params {

namespace {

// The fewest characters a list keeps room for ("None", "30A", "0~5V").
constexpr int kFewCharacters = 6;

}  // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {}

// The width is the smaller of Qt's own hint and six average characters plus the style's frame; at
// 7 pixels a character that is 42 plus the frame. The height stays Qt's.
QSize DropDownList::minimumSizeHint() const {
    const QSize full = QComboBox::minimumSizeHint();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize few(fontMetrics().averageCharWidth() * kFewCharacters, fontMetrics().height());
    const QSize least = style()->sizeFromContents(QStyle::CT_ComboBox, &option, few, this);
    return {std::min(full.width(), least.width()), full.height()};
}

void DropDownList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Set before the measuring below, so that a long placeholder is shortened as well.
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QString whole = option.currentText;
    // The margin the style leaves beside the text.
    option.currentText = fontMetrics().elidedText(whole, Qt::ElideRight, field.width() - 2);
    const QString tip = option.currentText == whole ? QString() : whole;
    // Set only on a change, since setting a tool tip sends the widget an event and this runs at
    // every paint.
    if (toolTip() != tip) setToolTip(tip);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DropDownList::showPopup() {
    m_open = true;
    // Called before the popup shows, so the handler still finds the old item current.
    if (DroppedDown) DroppedDown();
    QComboBox::showPopup();
}

void DropDownList::hidePopup() {
    QComboBox::hidePopup();
    // Qt may call hidePopup with no popup open; such a call reports nothing.
    if (!m_open) return;
    m_open = false;
    // The chosen item becomes current after the popup has gone.
    QPointer<DropDownList> self(this);
    // The index is read when the timer fires, not here.
    QTimer::singleShot(0, this, [self] {
        if (self && self->ClosedUp) self->ClosedUp(self->currentIndex());
    });
}

}  // namespace korvex::params
