#include "platform/widgets/path_label.h"

#include <QFontMetrics>
#include <algorithm>

namespace korvex::platform {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void PathLabel::SetPath(const QString& path) {
    m_path = path;
    setToolTip(path);
    Elide();
}

// The field's size does not follow the path: only its font and frame.
QSize PathLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {m.left() + m.right() + fontMetrics().averageCharWidth() * 4,
            QLabel::minimumSizeHint().height()};
}

QSize PathLabel::sizeHint() const { return minimumSizeHint(); }

void PathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void PathLabel::Elide() {
    // QLabel's own indent of a framed text: half an "x".
    const int indentPixels =
        indent() >= 0 ? indent()
                      : (frameWidth() > 0 ? fontMetrics().horizontalAdvance('x') / 2 : 0);
    const int room = contentsRect().width() - 2 * margin() - indentPixels;
    const QFontMetrics metrics = fontMetrics();
    QString shown = m_path;
    if (metrics.horizontalAdvance(m_path) > room) {
        // The folders give way first; a name longer than the field loses its own middle.
        const qsizetype slash = m_path.lastIndexOf('/');
        const QString name = slash >= 0 ? m_path.mid(slash) : QString();
        const int folderRoom = room - metrics.horizontalAdvance(name);
        const QString folders =
            metrics.elidedText(m_path.left(slash), Qt::ElideRight, std::max(folderRoom, 0));
        shown = slash >= 0 && !folders.isEmpty()
                    ? folders + name
                    : metrics.elidedText(m_path, Qt::ElideMiddle, std::max(room, 1));
    }
    if (text() != shown) setText(shown);
}

}  // namespace korvex::platform
