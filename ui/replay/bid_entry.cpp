/*
 * Leads the bidder through one bid by opening one box at a time, with m_code serving both to show
 * the code and to say what went wrong. The usual order is awaitBid, askCode, sent; refuseBid and
 * refuseCode stay at their step, and reopen goes back to the first. Apart from keeping out what is
 * not a digit it judges nothing: the caller reads bid() and code() and picks the next call.
 */
#include "ui/replay/bid_entry.h"

#include "ui/common/digits_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

BidEntry::BidEntry(QWidget *parent)
    : QWidget(parent), m_bid(digitsEntry(this, "edtReplayBid", 5, QStringLiteral("出价"))), m_code(new QLabel(this)),
      m_codeEntry(digitsEntry(this, "edtReplayCode", 4, QStringLiteral("验证码")))
{
    m_code->setObjectName(QStringLiteral("lblReplayCode"));
    m_code->setTextFormat(Qt::PlainText);
    // What is said wraps in the room the row has, two lines high whatever it says: the
    // window neither grows nor moves while the bidder types.
    m_code->setWordWrap(true);
    m_code->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_code->setFixedHeight(2 * m_code->fontMetrics().lineSpacing());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bidCaption = new QLabel(QStringLiteral("出价(&B)"), this);
    bidCaption->setBuddy(m_bid);
    auto *codeCaption = new QLabel(QStringLiteral("验证码(&C)"), this);
    codeCaption->setBuddy(m_codeEntry);
    layout->addWidget(bidCaption);
    layout->addWidget(m_bid);
    layout->addWidget(codeCaption);
    layout->addWidget(m_codeEntry);
    layout->addWidget(m_code, 1);
    connect(m_bid, &QLineEdit::inputRejected, this, [this] { m_code->setText(QStringLiteral("出价只收数字")); });
    connect(m_codeEntry, &QLineEdit::inputRejected, this,
            [this] { m_code->setText(QStringLiteral("验证码只收数字：%1").arg(m_shownCode)); });
    stand();
}

QString BidEntry::bid() const { return m_bid->text(); }

QString BidEntry::code() const { return m_codeEntry->text(); }

void BidEntry::stand()
{
    m_bid->setEnabled(false);
    m_codeEntry->setEnabled(false);
    m_code->clear();
}

void BidEntry::awaitBid()
{
    // Both boxes are emptied here, so neither the bid nor the code of the last try carries over.
    m_bid->clear();
    m_codeEntry->clear();
    m_code->clear();
    m_bid->setEnabled(true);
    m_codeEntry->setEnabled(false);
    // A disabled box cannot take the focus, so it is enabled first.
    m_bid->setFocus();
}

void BidEntry::refuseBid(const QString &why) { m_code->setText(why); }

void BidEntry::askCode(const QString &code)
{
    // Kept apart from the label, since a later refusal overwrites the label and has to repeat the
    // code.
    m_shownCode = code;
    m_code->setText(QStringLiteral("请输入验证码 %1").arg(code));
    // From here the bid is fixed until awaitBid opens the box again.
    m_bid->setEnabled(false);
    m_codeEntry->setEnabled(true);
    m_codeEntry->setFocus();
}

void BidEntry::refuseCode()
{
    m_codeEntry->clear();
    m_code->setText(QStringLiteral("验证码不对，请重新输入 %1").arg(m_shownCode));
}

void BidEntry::sent(const QString &said)
{
    // stand clears the label, so the words must be set after it.
    stand();
    m_code->setText(said);
}

void BidEntry::reopen(const QString &said)
{
    awaitBid();
    m_code->setText(said);
}
