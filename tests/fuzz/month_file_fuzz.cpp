// The months file reader on any bytes, decoded as the program decodes files (UTF-8, GB18030,
// UTF-16 with a byte-order mark) and with its headers normalised: it never crashes, a
// refusal says where and quotes little, and a file it accepts writes out and reads back to
// the same months.
#include "formats/month_file.h"
#include "model/text_encoding.h"
#include "model/unicode_forms.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::optional<kestrova::MonthFileReading> readBytes(std::string bytes)
{
    const DecodedText text = decodeSpreadsheetText(std::move(bytes));
    if (!text.utf8)
        return std::nullopt;
    return kestrova::readMonthFile(*text.utf8, toolkitUnicodeForms());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto reading = readBytes(std::string(reinterpret_cast<const char *>(data), size));
    if (!reading)
        return 0;
    if (reading->error) {
        // A message quotes at most 30 characters of the file (at most 4 bytes each) beside
        // its own words.
        const bool placed = reading->error->line >= 1 && reading->error->column >= 1;
        if (!placed || !reading->months.empty() || reading->error->expected.size() > 400)
            std::abort();
        return 0;
    }
    const auto again = readBytes("\xEF\xBB\xBF" + kestrova::writeMonthFile(reading->months));
    if (!again || again->error || again->months.size() != reading->months.size()) {
        std::fprintf(stderr, "an accepted file did not read back\n");
        std::abort();
    }
    for (std::size_t i = 0; i < reading->months.size(); ++i) {
        if (!again->months[i].sameRecordAs(reading->months[i]))
            std::abort();
    }
    return 0;
}
