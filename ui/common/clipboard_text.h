#pragma once

#include <QString>

// The clipboard's text for a paste of months or prices, or why there is none to paste:
// no text at all, or more than a months file may hold (refused before any reading).
struct ClipboardText {
    QString text;
    QString problem;
};
ClipboardText clipboardTextToPaste();
