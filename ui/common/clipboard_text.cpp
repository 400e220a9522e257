/*
 * Fetches the clipboard's text for pasting; a refusal returns an empty text with its message, a
 * success an empty message.
 */
#include "ui/common/clipboard_text.h"

#include "model/spreadsheet_files.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

ClipboardText clipboardTextToPaste()
{
    // Null is handled like a clipboard without text.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return {{}, QStringLiteral("剪贴板中没有文字。")};
    QString text = data->text();
    if (static_cast<std::size_t>(text.size()) > MaxMonthFileBytes)
        return {{}, QStringLiteral("剪贴板中的文字超过 1 MB，不是月份或价格。")};
    return {std::move(text), {}};
}
