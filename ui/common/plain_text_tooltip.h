#pragma once

#include <QString>

// A tooltip that shows `text` as it is, line breaks kept: tooltips render anything that
// looks like markup as markup, and the user's month headers may look like some.
QString plainTextToolTip(const QString &text);
