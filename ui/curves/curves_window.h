#pragma once

#include <QWidget>

class CurvesWidget;
namespace kestrova {
class Workspace;
}

// "价格曲线": a window of its own beside the main window, showing the grid's current view
// as curves. Its context menu saves the picture as PNG or copies it; Esc closes it.
class CurvesWindow : public QWidget {
    Q_OBJECT

public:
    explicit CurvesWindow(const kestrova::Workspace &workspace, QWidget *parent = nullptr);

    // Draws the grid's view again, after a command rebuilt it.
    void refresh();

    // The picture as it is shown, at the screen's pixel density.
    QImage picture() const;

private:
    void savePicture();
    void copyPicture();
    void describe();

    CurvesWidget *m_plot;
};
