/*
 * Turns a key press into the character it types, then classifies that character for a digits-only
 * box. The refusal test builds on the acceptance test and also lets control characters through.
 */
#include "ui/main_window/entry_keys.h"

#include <QKeyEvent>

namespace {
constexpr char16_t Backspace = 8;
constexpr char16_t Delete = 127;
} // namespace

std::optional<QChar> typedCharacter(const QKeyEvent &event)
{
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return std::nullopt;
    // Control combinations type their control character whatever text the platform reports.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Ctrl+C gives 67 - 65 + 1 = 3. With Shift masked out, Ctrl+Shift+C gives 3 too, while
    // Ctrl+Alt+C falls through to the reported text.
    if (modifiers == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(char16_t(key - Qt::Key_A + 1));
    const QString text = event.text();
    if (text.isEmpty() || text.front() == QChar(Delete))
        return std::nullopt;
    return text.front();
}

bool isAcceptedEntryCharacter(QChar character)
{
    return (character >= QLatin1Char('0') && character <= QLatin1Char('9')) || character == QChar(Backspace);
}

bool isRefusedByDigitsOnly(QChar character)
{
    return !isAcceptedEntryCharacter(character) && character.category() != QChar::Other_Control;
}
