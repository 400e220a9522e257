#include "model/text_encoding.h"

#include "formats/utf8.h"

#include <QStringDecoder>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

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

std::string_view asView(QByteArrayView bytes) { return {bytes.data(), static_cast<std::size_t>(bytes.size())}; }

bool isUtf8(QByteArrayView bytes)
{
    return kestrova::validUtf8Length(asView(bytes)) == static_cast<std::size_t>(bytes.size());
}

// Whether the bytes are shaped as GB18030 is (one byte below 0x80; two bytes, 0x81-0xFE
// then 0x40-0x7E or 0x80-0xFE; four, 0x81-0xFE 0x30-0x39 0x81-0xFE 0x30-0x39): bytes that
// are not are refused without a decoder's pass over all of them.
bool shapedAsGb18030(QByteArrayView bytes)
{
    const auto in = [](unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; };
    const auto at = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char lead = at(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const bool led = in(lead, 0x81, 0xFE);
        const bool twoBytes = led && (in(at(i + 1), 0x40, 0x7E) || in(at(i + 1), 0x80, 0xFE));
        const bool fourBytes =
            led && in(at(i + 1), 0x30, 0x39) && in(at(i + 2), 0x81, 0xFE) && in(at(i + 3), 0x30, 0x39);
        if (!twoBytes && !fourBytes)
            return false;
        i += twoBytes ? 2 : 4;
    }
    return true;
}

DecodedText refused(const QString &problem) { return {std::nullopt, problem + ReadEncodings}; }

DecodedText decoded(const std::optional<QString> &text, const QString &encoding)
{
    if (!text)
        return refused(QStringLiteral("文件以 %1 的 BOM 开头，但内容不是有效的 %1 文本").arg(encoding));
    return {text->toStdString(), {}};
}

} // namespace

// UTF-8 is taken as it stands, once checked: no copy through UTF-16 and back.
DecodedText decodeSpreadsheetText(std::string bytes)
{
    const QByteArrayView all(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (all.startsWith(QByteArrayView(Utf8ByteOrderMark))) {
        if (!isUtf8(all.sliced(3)))
            return decoded(std::nullopt, QStringLiteral("UTF-8"));
        bytes.erase(0, 3);
        return {std::move(bytes), {}};
    }
    if (all.startsWith(Gb18030ByteOrderMark))
        return decoded(decodeGb18030(all.sliced(4)), QStringLiteral("GB18030"));
    if (all.startsWith(Utf16LeByteOrderMark))
        return decoded(decodeStrictly(QStringConverter::Utf16LE, all.sliced(2)), QStringLiteral("UTF-16"));
    if (all.startsWith(Utf16BeByteOrderMark))
        return decoded(decodeStrictly(QStringConverter::Utf16BE, all.sliced(2)), QStringLiteral("UTF-16"));
    // Text never holds a NUL byte; UTF-16 without its mark is full of them.
    if (bytes.find('\0') != std::string::npos)
        return refused(QStringLiteral("文件含有空字节：是没有 BOM 的 UTF-16 或者不是文本"));
    if (isUtf8(all))
        return {std::move(bytes), {}};
    if (const auto text = shapedAsGb18030(all) ? decodeGb18030(all) : std::nullopt)
        return {text->toStdString(), {}};
    return refused(QStringLiteral("%1处既不是 UTF-8 也不是 GB18030 文本").arg(placeOfFirstInvalidByte(all)));
}
