// Reading a months file from the disk, decoded and checked, for files of every shape up
// to the size limit: each must be accepted or refused within 50 ms.
#include "formats/month_file.h"
#include "model/spreadsheet_files.h"
#include "month_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A file of as many months as the grid holds.
std::string fullGrid()
{
    std::vector<kestrova::Month> months = tableOf(kestrova::MonthTable::Capacity).months();
    for (std::size_t i = 0; i < months.size(); ++i)
        months[i].header = "第" + std::to_string(i + 1) + "月";
    return kestrova::writeMonthFile(months);
}

// `piece` repeated up to the size limit, after `start`.
std::string filled(const std::string &start, const std::string &piece)
{
    std::string text = start;
    while (text.size() + piece.size() <= MaxMonthFileBytes)
        text += piece;
    return text;
}

const std::vector<std::pair<const char *, std::string>> &shapes()
{
    static const std::vector<std::pair<const char *, std::string>> files = {
        {"24 months", fullGrid()},
        {"one long header", filled("时间,", "y")},
        {"one long quoted field", filled("时间,\"", "y")},
        {"only commas", filled("时间", ",")},
        {"only line breaks", filled("时间,a", "\n")},
        {"short fields", filled("时间,a\r\n", "1,")},
        {"GB18030 text", filled("", "\xca\xb1")},
        {"neither UTF-8 nor GB18030", filled("时间,", "\xff")},
        {"a valid file and a long tail", filled(fullGrid(), "\r\n,")},
    };
    return files;
}

void ReadMonthsFile(benchmark::State &state)
{
    const auto &[name, text] = shapes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(name);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("months.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(readMonthsFile(path, kestrova::Links::Refuse));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(ReadMonthsFile)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
