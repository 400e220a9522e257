// The one name the time check's module shows the program (TimeCheckModule::EntryPoint): a
// new time check, reached as plain C++ (TimeChecker), since the program's own Qt classes are
// not shared with the module.
#include "model/time_check.h"

extern "C" Q_DECL_EXPORT TimeChecker *kestrovaNewTimeChecker() { return new TimeCheck(); }
