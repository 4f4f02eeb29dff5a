/*
 * Fits a top-level window and its frame into the available area of the screen it is on. Opening
 * first picks a size, using a guessed frame if there is none yet, then lets the keeping step
 * shrink and move the window by its real frame. Size comes before position, because the move
 * depends on the final frame.
 */
#include "platform/widgets/placement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace korvex::platform {
namespace {

QSize FrameOf(const QWidget& window) { return window.frameGeometry().size() - window.size(); }

// Before a window manager has framed the window its frame is not known yet: room for a
// title bar and borders keeps the first placement on the screen.
QSize FrameOrGuess(const QWidget& window) {
    const QSize frame = FrameOf(window);
    return frame.width() > 0 || frame.height() > 0 ? frame : QSize(8, 32);
}

}  // namespace

void KeepOnScreen(QWidget& window) {
    const QScreen* s = window.screen();
    if (!s) return;
    const QRect room = s->availableGeometry();
    const QSize frame = FrameOf(window);
    const QSize fits(std::min(window.width(), room.width() - frame.width()),
                     std::min(window.height(), room.height() - frame.height()));
    // The minimum size hint wins over the fit, so the window can stay larger than the area.
    if (fits != window.size()) window.resize(fits.expandedTo(window.minimumSizeHint()));
    QRect g = window.frameGeometry();
    if (!room.contains(g)) {
        // QRect's right() is left + width - 1, hence the + 1: in a room 1920 wide from 0, a frame
        // 400 wide gets a left of at most 1520. The inner max keeps clamp's bounds in order when
        // the frame is wider than the room; the window then starts at the room's left edge.
        g.moveLeft(
            std::clamp(g.left(), room.left(), std::max(room.left(), room.right() + 1 - g.width())));
        g.moveTop(
            std::clamp(g.top(), room.top(), std::max(room.top(), room.bottom() + 1 - g.height())));
        window.move(g.topLeft());
    }
}

void OpenOnScreen(QWidget& window, const QSize& wanted) {
    const QScreen* s = window.screen();
    if (!s) {
        window.resize(wanted);
        return;
    }
    const QRect room = s->availableGeometry();
    const QSize frame = FrameOrGuess(window);
    const QSize inside = room.size() - frame;
    window.resize(wanted.boundedTo(inside));
    KeepOnScreen(window);
    if (wanted.width() > inside.width() || wanted.height() > inside.height())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

}  // namespace korvex::platform
