#pragma once

class QCoreApplication;

// Qt's own texts (file choosers, Yes/No and OK/Cancel buttons, the line edit's context
// menu) in Chinese whatever the system's language, since the program speaks Chinese only.
// Qt's translation is looked for beside the program first (the Windows package carries it
// in translations\), then where Qt keeps its translations. False when none was found.
bool installQtChineseTranslation(QCoreApplication &application);
