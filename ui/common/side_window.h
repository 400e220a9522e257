#pragma once

#include "ui/common/screen_fit.h"

#include <QPointer>
#include <QWidget>

// A window of its own beside the main window (its parent), made when it is first asked for
// and brought to the front each time after: one of each, whatever is asked how often. It
// never keeps the program running once the main window is closed, and opens inside the
// screen its opener is on.
template <typename Window>
class SideWindow {
public:
    // Shows the window, made by `make` when there is none yet; the window.
    template <typename Make>
    Window *show(Make make)
    {
        made(make);
        // Fitted each time: its opener may have gone to another screen meanwhile.
        fitOnScreen(m_window, m_window->parentWidget());
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return m_window.data();
    }

    // The window, made by `make` when there is none yet, shown or not.
    template <typename Make>
    Window *made(Make make)
    {
        if (!m_window) {
            m_window = make();
            m_window->setAttribute(Qt::WA_QuitOnClose, false);
        }
        return m_window.data();
    }

private:
    QPointer<Window> m_window;
};
