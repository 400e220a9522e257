#pragma once

#include <QByteArray>

#include <optional>
#include <string>

// The text of a file as UTF-8, from UTF-8 (with or without a byte-order mark) or GB18030,
// what spreadsheet programs on Chinese Windows save. Bytes that are valid in neither are
// refused rather than guessed at.
std::optional<std::string> decodeSpreadsheetText(const QByteArray &bytes);
