// The month editor's draft under any sequence of typed cells, pasted columns, headers and
// submission times: nothing throws or crashes, a cell never holds more than a price's room,
// every check names its problems, and a draft with none is a month the file writes and
// reads back the same.
#include "formats/month_draft.h"
#include "formats/month_file.h"
#include "formats/month_rules.h"
#include "formats/typed_price.h"
#include "formats/utf8.h"

#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The input as steps: an operation byte, a row byte, a length byte, then that many bytes.
struct Steps {
    std::string_view bytes;

    bool next(unsigned &operation, int &row, std::string_view &text)
    {
        if (bytes.size() < 3)
            return false;
        operation = static_cast<unsigned char>(bytes[0]);
        row = static_cast<unsigned char>(bytes[1]) % kestrova::MonthDraft::PriceRows;
        const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[2]), bytes.size() - 3);
        text = bytes.substr(3, length);
        bytes.remove_prefix(3 + length);
        return true;
    }
};

void checkDraftAsAMonth(const kestrova::MonthDraft &draft, const std::vector<kestrova::Month> &others)
{
    using namespace kestrova;
    for (int row = 0; row < MonthDraft::PriceRows; ++row)
        check(characterCount(draft.typed(row)) <= MaxTypedPriceLength);
    const DraftProblems problems = checkDraft(draft, others, unchangedForms());
    check(problems.none() == problems.firstProblem().empty());
    if (!problems.none())
        return;
    const Month month = draft.month(unchangedForms());
    for (int row = 0; row < MonthDraft::PriceRows; ++row) {
        const std::string &price = month.cells[static_cast<std::size_t>(row)];
        check(priceProblem(price, row > 0 ? month.cells[static_cast<std::size_t>(row - 1)] : std::string()).empty());
    }
    const MonthFileReading again = readMonthFile(writeMonthFile({month}));
    check(!again.error && again.months.size() == 1 && again.months[0].sameRecordAs(month));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kestrova;
    static const std::vector<Month> others = MonthTable().months();
    MonthDraft draft;
    draft.header = "2026年11月";
    Steps steps{std::string_view(reinterpret_cast<const char *>(data), size)};
    unsigned operation = 0;
    int row = 0;
    std::string_view text;
    while (steps.next(operation, row, text)) {
        switch (operation % 5) {
        case 0: draft.type(row, std::string(text)); break;
        case 1: draft.typeFrom(row, pastedValues(text)); break;
        case 2: draft.header = std::string(text); break;
        case 3: draft.submission = std::string(text); break;
        default: draft.type(row, {}); break;
        }
        checkDraftAsAMonth(draft, others);
    }
    return 0;
}
