/*
 * Lets the user edit the time servers as plain text and hands that text to the store, which
 * decides whether it is acceptable. One label carries every message: a refused paste, a settings
 * file that cannot be read, and the store's answer to OK.
 */
#include "ui/day/day_servers_dialog.h"

#include "model/day_servers.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Room for every server the box takes, each on a long line.
constexpr qsizetype LongestPaste = qsizetype{DayServersStore::MostServers} * 300;

// The servers' text. A paste longer than any list of servers is refused whole and said:
// laying out a megabyte of text would hold the window up for minutes.
class ServersEdit : public QPlainTextEdit {
public:
    ServersEdit(const QString &text, QLabel *problem, QWidget *parent)
        : QPlainTextEdit(text, parent), m_problem(problem)
    {
    }

protected:
    // Pasted and dropped text both arrive here, while typing does not. The limit is on each
    // insertion, not on the text the box already holds.
    void insertFromMimeData(const QMimeData *source) override
    {
        if (source->hasText() && source->text().size() > LongestPaste) {
            m_problem->setText(QStringLiteral("粘贴的文字太长，没有粘贴：最多 %1 个服务器，一行一个")
                                   .arg(DayServersStore::MostServers));
            return;
        }
        QPlainTextEdit::insertFromMimeData(source);
    }

private:
    // Not owned: the label is a child of the dialog, as this box is.
    QLabel *m_problem;
};

} // namespace

// The label has to exist before the edit box that is given its pointer. Members are initialised in
// the order the class declares them, so m_problem must stay declared before m_text.
DayServersDialog::DayServersDialog(DayServersStore &servers, QWidget *parent)
    : QDialog(parent), m_servers(servers), m_problem(new QLabel(this)),
      m_text(new ServersEdit(servers.text(), m_problem, this))
{
    setObjectName(QStringLiteral("dayServersDialog"));
    setWindowTitle(QStringLiteral("校时服务器"));
    m_text->setObjectName(QStringLiteral("edtDayServers"));
    // Tab moves on to the next control instead of typing a tab into the list.
    m_text->setTabChangesFocus(true);
    m_text->setAccessibleName(QStringLiteral("校时服务器，一行一个"));
    m_problem->setObjectName(QStringLiteral("lblDayServersProblem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    auto *caption = new QLabel(QStringLiteral("一行一个，按顺序询问；写作 主机 或 主机:端口(&S)"), this);
    caption->setBuddy(m_text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DayServersDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DayServersDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_text);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    resize(340, 240);
    // Shown on opening, so the user knows the list in the box did not come from the file.
    if (!servers.known())
        m_problem->setText(QStringLiteral("设置文件现在读不出：这里是标准服务器，文件里的没有动"));
}

void DayServersDialog::accept()
{
    // An empty answer means the store took the text, and only then does the dialog close. The
    // label is set either way, which clears a message left from an earlier try.
    const QString problem = m_servers.setText(m_text->toPlainText());
    m_problem->setText(problem);
    if (problem.isEmpty())
        QDialog::accept();
}
