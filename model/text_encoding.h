#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// The text of a file as UTF-8, from what spreadsheet programs save: UTF-8 (with or without
// a byte-order mark), GB18030 (without one, as on Chinese Windows, or with its own), and
// UTF-16 with a byte-order mark. Bytes that are none of these are refused rather than
// guessed at, saying where and which encodings are read.
struct DecodedText {
    std::optional<std::string> utf8;
    QString problem; // when refused
};

DecodedText decodeSpreadsheetText(std::string bytes);

// What UTF-8 files for spreadsheet programs start with: Windows' spreadsheet programs then
// read their Chinese as UTF-8.
inline const std::string Utf8ByteOrderMark = "\xEF\xBB\xBF";
