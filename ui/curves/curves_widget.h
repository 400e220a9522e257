#pragma once

#include "grid/curves.h"

#include <QWidget>

#include <vector>

// Draws the grid's current view as one line per month: seconds across, the figures up.
// Starred months are drawn thick and in front. A legend names the months; clicking an
// entry hides or shows that month, and pointing at a line tells its month, second and value.
class CurvesWidget : public QWidget {
    Q_OBJECT

public:
    explicit CurvesWidget(const kestrova::Workspace &workspace, QWidget *parent = nullptr);

    // Reads the workspace again; called after every command that rebuilt the grid.
    void refresh();

    // What the picture shows, for screen readers and the window's title.
    QString title() const;
    QString summary() const;

    bool isMonthShown(int month) const;
    // Where the legend entry of a month is, for the user's clicks (and tests').
    QRect legendEntry(int month) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect plotArea() const;
    kestrova::LinearScale xScale() const;
    kestrova::LinearScale yScale() const;
    // The curves in the order they are drawn: plain months first, starred ones in front.
    std::vector<std::size_t> drawOrder() const;

    const kestrova::Workspace &m_workspace;
    std::vector<kestrova::Curve> m_curves;
    std::vector<bool> m_shown; // by month
    double m_low = 0;
    double m_high = 0;
};

// The colour of a month's line, the same for the month wherever it is drawn.
QColor monthColour(int month);
