#pragma once

#include <QChar>

#include <optional>

class QKeyEvent;

// The character a key press types, control characters included (Enter is 13, Escape 27,
// Ctrl+V 22); nullopt for keys that type none (arrows, Delete, Home) and for Tab, which
// moves the focus.
std::optional<QChar> typedCharacter(const QKeyEvent &event);

// The entry box takes digits and Backspace without complaint.
bool isAcceptedEntryCharacter(QChar character);

// Digits-only input refuses every typed character but 0-9, whatever its Unicode category
// (format characters, marks, other scripts' digits, each half of a surrogate pair);
// control characters do what the box does with them (Ctrl+V pastes).
bool isRefusedByDigitsOnly(QChar character);
