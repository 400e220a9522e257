#pragma once

class QWidget;

// Fits `window` into the available area (the taskbar left out) of the screen `opener` is
// on, or of its own screen without one: no larger than that area less the frame, as far as
// its layout lets it shrink, and placed inside it: over its opener when it has not been
// placed yet, else where it was, moved only as far as it must. Every window beside the
// main window, and every dialog of the program, goes through here once it is made.
void fitOnScreen(QWidget *window, const QWidget *opener);
