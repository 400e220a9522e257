/*
 * Lets the user edit one month in a dialog whose state lives in a MonthDraftModel. Typing in the
 * two boxes and the price table goes into the model, and its draftChanged signal brings
 * showProblems() round to colour the boxes, name the first problem and switch OK on or off.
 * Pasting and deleting also go through the model, so they meet the same checks. The caller reads
 * the result with month() once the dialog is accepted.
 */
#include "ui/month_editor.h"

#include "analysis/month_file.h"
#include "analysis/month_rules.h"
#include "ui/message_boxes.h"
#include "ui/month_draft_model.h"
#include "ui/unicode_forms.h"
#include "ui/widget_commands.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace {

// The box belongs to `parent` and holds at most maxLength characters; a longer initial text is
// cut.
QLineEdit *lineEdit(const char *name, const std::string &text, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// A box whose text breaks the rules shows it in its colour and says why in its tooltip.
void showProblem(QLineEdit *edit, const std::string &problem)
{
    // Starting from the parent's palette rather than the box's own is what removes the problem
    // colour once the text is right again.
    QPalette palette = edit->parentWidget()->palette();
    if (!problem.empty())
        palette.setColor(QPalette::Base, QColor(ProblemBackground));
    edit->setPalette(palette);
    edit->setToolTip(problem.empty() ? QString() : QStringLiteral("应为") + QString::fromStdString(problem));
}

// Pasted text that starts like the grid's header row is a whole month.
bool isWholeMonth(const QString &text) { return text.startsWith(QString::fromUtf8(kestrova::TimeHeader)); }

} // namespace

// The draft and the other months go to the model, which the dialog owns along with its widgets.
MonthEditor::MonthEditor(const QString &title, const kestrova::MonthDraft &draft, std::vector<kestrova::Month> others,
                         QWidget *parent)
    : QDialog(parent), m_model(new MonthDraftModel(draft, std::move(others), this)),
      // Room for a header that normalises to MaxHeaderLength characters.
      m_header(lineEdit("edtMonthHeader", draft.header, 4 * kestrova::MaxHeaderLength, this)),
      m_submission(lineEdit("edtSubmission", draft.submission, kestrova::MaxSubmissionLength, this)),
      m_prices(new QTableView(this)), m_problem(new QLabel(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("monthEditor"));
    setWindowTitle(title);

    m_prices->setObjectName(QStringLiteral("priceTable"));
    m_prices->setModel(m_model);
    m_prices->setAccessibleName(QStringLiteral("价格"));
    m_prices->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_prices->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Typing on a cell starts editing at once, so a price can be entered without opening the cell
    // first.
    m_prices->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Gives paste() a row to start from before the user has clicked in the table.
    m_prices->setCurrentIndex(m_model->index(0, 0));

    m_problem->setObjectName(QStringLiteral("lblEditorProblem"));
    // Left to itself, a QLabel guesses the format and would render text that looks like HTML as
    // markup.
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);

    addKeyCommand(m_prices, "actPastePrices", QStringLiteral("粘贴"), QKeySequence::Paste, this, &MonthEditor::paste);
    addKeyCommand(m_prices, "actClearPrices", QStringLiteral("删除"), QKeySequence::Delete, this,
                  &MonthEditor::clearTypedPrices);
    // The menu is built from the table's own actions and needs no handler.
    m_prices->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("标题(&T)："), m_header);
    form->addRow(QStringLiteral("提交时间(&S)："), m_submission);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_prices, 1);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);

    // textEdited fires for the user's typing only. The setText() calls in paste() therefore do not
    // feed back into the model, which already holds those values.
    connect(m_header, &QLineEdit::textEdited, m_model, &MonthDraftModel::setHeader);
    connect(m_submission, &QLineEdit::textEdited, m_model, &MonthDraftModel::setSubmission);
    connect(m_model, &MonthDraftModel::draftChanged, this, &MonthEditor::showProblems);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first call is made by hand so that the colours, the message and the OK button match the
    // initial draft before anything is edited.
    showProblems();
    resize(320, 640);
}

// Meant for after OK, which can be pressed only while the draft has no problems.
kestrova::Month MonthEditor::month() const { return m_model->draft().month(toolkitUnicodeForms()); }

void MonthEditor::showProblems()
{
    const kestrova::DraftProblems &problems = m_model->problems();
    showProblem(m_header, problems.header);
    showProblem(m_submission, problems.submission);
    m_problem->setText(QString::fromStdString(problems.firstProblem()));
    // This is the one gate before accept(): nothing is checked again when OK is pressed.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(problems.none());
}

// A column of prices fills the rows from the current one on; a whole month, with its
// header row and labelled rows, fills the editor.
void MonthEditor::paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (isWholeMonth(text)) {
        // A whole month is taken entirely or not at all. A reading error is reported first, then
        // any count other than one, zero included, so front() below has exactly one month to take.
        // Both refusals return before the model is touched.
        const kestrova::MonthFileReading reading =
            kestrova::readPastedMonths(text.toStdString(), toolkitUnicodeForms());
        QString problem;
        if (reading.error)
            problem = QString::fromStdString(reading.error->describe());
        else if (reading.months.size() != 1)
            problem =
                QStringLiteral("剪贴板中有 %1 个月份，这里一次只能粘贴一个。要加入几个月份，请在表格上用“粘贴月份”。")
                    .arg(reading.months.size());
        if (!problem.isEmpty()) {
            showMessageBox(this, QMessageBox::Warning, applicationTitle(), QStringLiteral("没有粘贴。\n\n") + problem);
            return;
        }
        // The model is filled first and the boxes are then set from its draft, so they show what
        // the model holds rather than the raw clipboard text.
        m_model->fillWith(reading.months.front());
        m_header->setText(QString::fromStdString(m_model->draft().header));
        m_submission->setText(QString::fromStdString(m_model->draft().submission));
        return;
    }
    // Without a current cell the row is -1, which becomes 0, the first second.
    const int row = std::max(m_prices->currentIndex().row(), 0);
    const std::vector<std::string> prices = kestrova::pastedValues(text.toStdString());
    // On refusal the message compares the number of prices with the rows left: in a table of 41
    // rows with row 38 current, 41 - 38 = 3 seconds remain.
    if (!m_model->typeFrom(row, prices)) {
        showMessageBox(this, QMessageBox::Warning, applicationTitle(),
                       QStringLiteral("没有粘贴。\n\n剪贴板中有 %1 个价格，从所选的一秒到收盘只有 %2 秒。")
                           .arg(prices.size())
                           .arg(kestrova::MonthDraft::PriceRows - row));
    }
}

// Deleting a typed price lets the one above fill its rows again.
void MonthEditor::clearTypedPrices()
{
    // The set turns several selected cells of one row into a single entry and orders the rows from
    // top to bottom. They are gathered before any price is cleared, so changes in the model cannot
    // disturb the walk over the selection.
    std::set<int> rows;
    for (const QModelIndex &index : m_prices->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    for (const int row : rows)
        m_model->setData(m_model->index(row, 0), QString(), Qt::EditRole);
}
