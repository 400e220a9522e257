#include "ui/text_encoding.h"

#include "analysis/utf8.h"

#include <QStringDecoder>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF");
const QByteArray Gb18030ByteOrderMark("\x84\x31\x95\x33");
const QByteArray Utf16LeByteOrderMark("\xFF\xFE");
const QByteArray Utf16BeByteOrderMark("\xFE\xFF");

const QString ReadEncodings = QStringLiteral("（能读的编码：UTF-8、GB18030，以及带 BOM 的 UTF-16）");

std::optional<QString> decodeStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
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

// Where the first byte that is not UTF-8 sits, as line and character of the line.
QString placeOfFirstInvalidByte(QByteArrayView bytes)
{
    const std::string_view text(bytes.data(), static_cast<std::size_t>(bytes.size()));
    const std::string_view valid = text.substr(0, kestrova::validUtf8Length(text));
    const std::size_t lineStart = valid.find_last_of('\n') == std::string_view::npos ? 0 : valid.find_last_of('\n') + 1;
    const auto line = std::count(valid.begin(), valid.end(), '\n') + 1;
    const int column = kestrova::characterCount(valid.substr(lineStart)) + 1;
    return QStringLiteral("第 %1 行，第 %2 个字符").arg(line).arg(column);
}

DecodedText refused(const QString &problem) { return {std::nullopt, problem + ReadEncodings}; }

DecodedText decoded(const std::optional<QString> &text, const QString &encoding)
{
    if (!text)
        return refused(QStringLiteral("文件以 %1 的 BOM 开头，但内容不是有效的 %1 文本").arg(encoding));
    return {text->toStdString(), {}};
}

} // namespace

DecodedText decodeSpreadsheetText(const QByteArray &bytes)
{
    const QByteArrayView all(bytes);
    if (bytes.startsWith(Utf8ByteOrderMark))
        return decoded(decodeStrictly(QStringConverter::Utf8, all.sliced(3)), QStringLiteral("UTF-8"));
    if (bytes.startsWith(Gb18030ByteOrderMark))
        return decoded(decodeGb18030(all.sliced(4)), QStringLiteral("GB18030"));
    if (bytes.startsWith(Utf16LeByteOrderMark))
        return decoded(decodeStrictly(QStringConverter::Utf16LE, all.sliced(2)), QStringLiteral("UTF-16"));
    if (bytes.startsWith(Utf16BeByteOrderMark))
        return decoded(decodeStrictly(QStringConverter::Utf16BE, all.sliced(2)), QStringLiteral("UTF-16"));
    // Text never holds a NUL byte; UTF-16 without its mark is full of them.
    if (bytes.contains('\0'))
        return refused(QStringLiteral("文件含有空字节：是没有 BOM 的 UTF-16 或者不是文本"));
    if (const auto text = decodeStrictly(QStringConverter::Utf8, all))
        return {text->toStdString(), {}};
    if (const auto text = decodeGb18030(all))
        return {text->toStdString(), {}};
    return refused(QStringLiteral("%1处既不是 UTF-8 也不是 GB18030 文本").arg(placeOfFirstInvalidByte(all)));
}
