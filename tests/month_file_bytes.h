#pragma once

// Months as the months file holds them, for tests that write the file as another program.

#include "formats/month_file.h"

#include <QByteArray>

#include <vector>

inline QByteArray fileOf(const std::vector<kestrova::Month> &months)
{
    return QByteArray::fromStdString(kestrova::writeMonthFile(months));
}
