#include "ui/common/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The frame a window not shown yet will get: the one it has once shown, else the room a
// title bar and borders commonly take.
QMargins frameOf(const QWidget *window)
{
    if (window->isVisible()) {
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    }
    return {8, 31, 8, 8};
}

QScreen *screenOf(const QWidget *window, const QWidget *opener)
{
    if (opener && opener->screen())
        return opener->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

void fitOnScreen(QWidget *window, const QWidget *opener)
{
    const QScreen *screen = screenOf(window, opener);
    if (!screen)
        return;
    const QMargins frame = frameOf(window);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect area = screen->availableGeometry();
    // The layout's minimum holds where the area is smaller still: each window is laid out
    // so that its minimum fits the smallest screen served.
    window->resize(window->size()
                       .boundedTo(area.size() - frameSize)
                       .expandedTo(window->minimumSizeHint())
                       .expandedTo(window->minimumSize()));
    // A top-level window's position is its frame's.
    QRect outer(window->pos(), window->size() + frameSize);
    if (!window->testAttribute(Qt::WA_Moved) && opener) // over its opener, as a dialog opens
        outer.moveCenter(opener->window()->frameGeometry().center());
    outer.moveLeft(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    window->move(outer.topLeft());
}
