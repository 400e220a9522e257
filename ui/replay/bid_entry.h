#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// Where a bid is typed in a round played to a plan, as on a bidding site: the five digits
// of the bid (`edtReplayBid`), then the four-digit code shown (`lblReplayCode`) typed in
// `edtReplayCode`. Only digits go in; anything else typed or pasted is refused with a word.
// Enter is the window's to take.
class BidEntry : public QWidget {
    Q_OBJECT

public:
    explicit BidEntry(QWidget *parent = nullptr);

    QString bid() const;
    QString code() const;

    // No planned round runs: nothing is typed here, and nothing of the last one is shown.
    void stand();
    // A planned round starts: the bid box takes the keys.
    void awaitBid();
    // The bid typed is refused (not five digits, not whole hundreds): it stays, to be
    // mended; `why` says what is wrong.
    void refuseBid(const QString &why);
    // The bid is taken; the code to type is shown and its box takes the keys.
    void askCode(const QString &code);
    // The code typed is not the one shown: it is cleared, to be typed again.
    void refuseCode();
    // The bid went out, or arrived and was taken: `said` says so.
    void sent(const QString &said);
    // The bid arrived and was refused: `said` says why, and the bid box takes another.
    void reopen(const QString &said);

private:
    QLineEdit *m_bid;
    QLabel *m_code;
    QLineEdit *m_codeEntry;
    QString m_shownCode;
};
