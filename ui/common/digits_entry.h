#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// A box for a few plain digits (a bid, a code, a price): no letters, no full-width digits
// (an input method's composed text is not taken either), at most `digits` of them; a key it
// refuses is told by its inputRejected signal. Large, as wide as the digits.
QLineEdit *digitsEntry(QWidget *parent, const char *name, int digits, const QString &accessibleName);
