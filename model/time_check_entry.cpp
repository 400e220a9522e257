// The one name the time check's module shows the program (TimeCheckModule::EntryPoint): a
// new time check, reached as plain C++ (TimeCheck), since the program's own Qt classes are
// not shared with the module.
#include "model/sntp_time_check.h"

extern "C" Q_DECL_EXPORT TimeCheck *kestrovaNewTimeCheck() { return new SntpTimeCheck(); }
