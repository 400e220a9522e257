// Differential: the program's integer conversion against the reference reading.
#include "formats/text_conversion.h"
#include "reference_conversion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const auto expected = referenceStrToInt(text);
    const auto actual = kestrova::tryStrToInt(text);
    if (expected != actual) {
        std::fprintf(stderr, "tryStrToInt disagrees with the reference\n");
        std::abort();
    }
    try {
        const std::int32_t value = kestrova::strToInt(text);
        if (!expected || value != *expected)
            std::abort();
    } catch (const kestrova::ConversionError &error) {
        // The message is a C string: a NUL in the text ends it there.
        const std::string message = "'" + text + "' is not a valid integer value";
        if (expected || std::strcmp(error.what(), message.c_str()) != 0)
            std::abort();
    }
    return 0;
}
