/*
 * Supplies NFC and NFKC normalisation as two callables, each taking UTF-8 through QString and
 * back.
 */
#include "model/unicode_forms.h"

#include <QString>

namespace {

std::function<std::string(const std::string &)> normalisedTo(QString::NormalizationForm form)
{
    return [form](const std::string &text) { return QString::fromStdString(text).normalized(form).toStdString(); };
}

} // namespace

const kestrova::UnicodeForms &toolkitUnicodeForms()
{
    // Built on the first call; the reference returned stays valid until the program ends.
    static const kestrova::UnicodeForms forms{normalisedTo(QString::NormalizationForm_C),
                                              normalisedTo(QString::NormalizationForm_KC)};
    return forms;
}
