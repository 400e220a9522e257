#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

// Shows `window`, then prints on standard output, one figure a line:
//   first_paint_ns N   CLOCK_MONOTONIC when the window's first frame was painted
//   peak_rss_kib N     the process's peak resident memory at that moment
//   click_ns N paints M  per click of a command: from the click until its last repaint,
//                        and how many repaints the window made for it
// Each command is clicked `rounds` times, in turn.
int runWindowProbe(QWidget &window, const QList<QAbstractButton *> &commands, int rounds);

// The cost-price button and the second buttons of a window, found by their names.
QList<QAbstractButton *> viewCommands(QWidget &window);
