#include "ui/text_encoding.h"

#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF");

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Qt reads GB18030 through ICU, which its Windows build leaves out; Windows has the code
// page itself.
std::optional<QString> decodeGb18030(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    // Where a system lacks the full code page (Wine does), GBK, the two-byte part of
    // GB18030 and what spreadsheet programs write, reads such files the same.
    constexpr UINT Gb18030 = 54936;
    constexpr UINT Gbk = 936;
    const UINT codePage = IsValidCodePage(Gb18030) ? Gb18030 : Gbk;
    const auto *data = reinterpret_cast<const char *>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, data, size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, data, size, wide.data(), length);
    return QString::fromStdWString(wide);
#else
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
#endif
}

} // namespace

std::optional<std::string> decodeSpreadsheetText(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::string();
    std::optional<QString> text = bytes.startsWith(Utf8ByteOrderMark)
                                      ? decodeUtf8(QByteArrayView(bytes).sliced(Utf8ByteOrderMark.size()))
                                      : decodeUtf8(bytes);
    if (!text && !bytes.startsWith(Utf8ByteOrderMark))
        text = decodeGb18030(bytes);
    if (!text)
        return std::nullopt;
    return text->toStdString();
}
