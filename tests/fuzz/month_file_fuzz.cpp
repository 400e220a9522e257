// The months file reader on any bytes: it never crashes, and a file it accepts writes out
// and reads back to the same months.
#include "analysis/month_file.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const kestrova::MonthFileReading reading = kestrova::readMonthFile(text);
    if (reading.error) {
        if (reading.error->line < 1 || reading.error->column < 1 || !reading.months.empty())
            std::abort();
        return 0;
    }
    const kestrova::MonthFileReading again =
        kestrova::readMonthFile(kestrova::writeMonthFile(reading.months));
    if (again.error || again.months.size() != reading.months.size()) {
        std::fprintf(stderr, "an accepted file did not read back\n");
        std::abort();
    }
    for (std::size_t i = 0; i < reading.months.size(); ++i) {
        if (!again.months[i].sameRecordAs(reading.months[i]))
            std::abort();
    }
    return 0;
}
