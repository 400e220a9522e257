#pragma once

#include "formats/month_header.h"

// The normal forms from Qt's own Unicode tables (they need no ICU).
const kestrova::UnicodeForms &toolkitUnicodeForms();
