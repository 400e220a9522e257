#include "ui/my_months/month_editor.h"

#include "formats/month_file.h"
#include "formats/month_rules.h"
#include "formats/typed_price.h"
#include "formats/utf8.h"
#include "model/unicode_forms.h"
#include "ui/common/clipboard_text.h"
#include "ui/common/message_boxes.h"
#include "ui/common/widget_commands.h"
#include "ui/my_months/month_draft_model.h"
#include "ui/my_months/price_cell_delegate.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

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
    QPalette palette = edit->parentWidget()->palette();
    if (!problem.empty())
        palette.setColor(QPalette::Base, QColor(ProblemBackground));
    edit->setPalette(palette);
    edit->setToolTip(problem.empty() ? QString() : QStringLiteral("应为") + QString::fromStdString(problem));
}

// Pasted text that starts like the grid's header row is a whole month.
bool isWholeMonth(const QString &text) { return text.startsWith(QString::fromUtf8(kestrova::TimeHeader)); }

} // namespace

MonthEditor::MonthEditor(const QString &title, const kestrova::MonthDraft &draft, std::vector<kestrova::Month> others,
                         Save save, QWidget *parent)
    : QDialog(parent), m_opened(draft), m_save(std::move(save)),
      m_model(new MonthDraftModel(draft, std::move(others), this)),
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
    m_prices->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_prices->setCurrentIndex(m_model->index(0, 0));
    m_prices->setTabKeyNavigation(false); // Tab goes on to the next box, as from every other one
    auto *cells = new PriceCellDelegate(m_prices);
    m_prices->setItemDelegate(cells);
    connect(cells, &PriceCellDelegate::enterPressed, this, &MonthEditor::moveDown);
    connect(cells, &PriceCellDelegate::tabPressed, this, [this](bool forward) { focusNextPrevChild(forward); });
    m_prices->installEventFilter(this);

    m_problem->setObjectName(QStringLiteral("lblEditorProblem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);

    addKeyCommand(m_prices, "actPastePrices", QStringLiteral("粘贴(&P)"), QKeySequence::Paste, this,
                  &MonthEditor::paste);
    addKeyCommand(m_prices, "actClearPrices", QStringLiteral("删除(&D)"), QKeySequence::Delete, this,
                  &MonthEditor::clearTypedPrices);
    // Anywhere in the editor but where a box copies its own text.
    addCopyCommand(m_prices, "actCopyMonth", this, &MonthEditor::copyMonth)
        ->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_prices->setContextMenuPolicy(Qt::ActionsContextMenu);

    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setText(ok->text() + QStringLiteral("(&O)"));
    // Enter types down the price column; OK is pressed on purpose.
    ok->setDefault(false);
    ok->setAutoDefault(false);
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, ok] {
            ok->setFocus(); // ends the edit of a cell, which commits it
            if (ok->isEnabled())
                saveAndClose();
        });
    }

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("标题(&T)："), m_header);
    form->addRow(QStringLiteral("提交时间(&S)："), m_submission);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_prices, 1);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);

    connect(m_header, &QLineEdit::textEdited, m_model, &MonthDraftModel::setHeader);
    connect(m_submission, &QLineEdit::textEdited, m_model, &MonthDraftModel::setSubmission);
    connect(m_model, &MonthDraftModel::draftChanged, this, &MonthEditor::showProblems);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &MonthEditor::saveAndClose);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showProblems();
    resize(320, 640);
}

// A cell still open when the editor goes (the program closing over it) is committed as
// the dialog hides; by then nothing of the editor's own may hear of it.
MonthEditor::~MonthEditor()
{
    m_model->disconnect(this);
    m_prices->itemDelegate()->disconnect(this);
}

kestrova::Month MonthEditor::month() const { return m_model->draft().month(toolkitUnicodeForms()); }

void MonthEditor::showProblems()
{
    const kestrova::DraftProblems &problems = m_model->problems();
    showProblem(m_header, problems.header);
    showProblem(m_submission, problems.submission);
    m_problem->setText(QString::fromStdString(problems.firstProblem()));
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(problems.none());
}

// The month is kept before the editor closes; when it cannot be, the editor stays with
// everything typed and the reason under the table, to be tried again or copied out.
void MonthEditor::saveAndClose()
{
    if (!m_model->problems().none())
        return;
    const Outcome outcome = m_save(month());
    if (!outcome.done && !outcome.message.isEmpty()) {
        m_problem->setText(outcome.message);
        return;
    }
    QDialog::accept();
    tellOutcome(parentWidget(), outcome);
}

void MonthEditor::reject()
{
    if (!(m_model->draft() == m_opened) && !confirm(this, QStringLiteral("放弃这个月份的修改？")))
        return;
    QDialog::reject();
}

// In the price column Enter moves down a row, whether or not a cell was being typed in.
bool MonthEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_prices && event->type() == QEvent::KeyPress) {
        if (isPlainEnter(*static_cast<QKeyEvent *>(event))) {
            moveDown();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter never accepts the editor by itself: OK is pressed on purpose.
void MonthEditor::keyPressEvent(QKeyEvent *event)
{
    if (isPlainEnter(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MonthEditor::moveDown()
{
    const int row = std::min(m_prices->currentIndex().row() + 1, kestrova::MonthDraft::PriceRows - 1);
    m_prices->setCurrentIndex(m_model->index(row, 0));
}

void MonthEditor::refusePaste(const QString &why)
{
    showMessageBox(this, QMessageBox::Warning, applicationTitle(), QStringLiteral("没有粘贴。\n\n") + why);
}

// A column of prices fills the rows from the current one on; a whole month, with its
// header row and labelled rows, fills the editor.
void MonthEditor::paste()
{
    const ClipboardText pasted = clipboardTextToPaste();
    if (!pasted.problem.isEmpty())
        refusePaste(pasted.problem);
    else if (isWholeMonth(pasted.text))
        pasteMonth(pasted.text);
    else
        pasteColumn(pasted.text);
}

void MonthEditor::pasteMonth(const QString &text)
{
    const kestrova::MonthFileReading reading = kestrova::readPastedMonths(text.toStdString(), toolkitUnicodeForms());
    if (reading.error) {
        refusePaste(QString::fromStdString(reading.error->describe()));
        return;
    }
    if (reading.months.size() != 1) {
        refusePaste(
            QStringLiteral("剪贴板中有 %1 个月份，这里一次只能粘贴一个。要加入几个月份，请在表格上用“粘贴月份”。")
                .arg(reading.months.size()));
        return;
    }
    m_model->fillWith(reading.months.front());
    m_header->setText(QString::fromStdString(m_model->draft().header));
    m_submission->setText(QString::fromStdString(m_model->draft().submission));
}

void MonthEditor::pasteColumn(const QString &text)
{
    const int row = std::max(m_prices->currentIndex().row(), 0);
    const std::vector<std::string> prices = kestrova::pastedValues(text.toStdString());
    if (prices.empty()) {
        refusePaste(QStringLiteral("剪贴板中没有价格。"));
        return;
    }
    const auto tooLong = std::find_if(prices.begin(), prices.end(), [](const std::string &price) {
        return kestrova::characterCount(price) > kestrova::MaxTypedPriceLength;
    });
    if (tooLong != prices.end()) {
        refusePaste(QStringLiteral("剪贴板中的第 %1 个值有 %2 个字符，不是价格。")
                        .arg(tooLong - prices.begin() + 1)
                        .arg(kestrova::characterCount(*tooLong)));
        return;
    }
    if (!m_model->typeFrom(row, prices)) {
        refusePaste(QStringLiteral("剪贴板中有 %1 个价格，从所选的一秒到收盘只有 %2 秒。")
                        .arg(prices.size())
                        .arg(kestrova::MonthDraft::PriceRows - row));
    }
}

// The month as it stands, in the months file's layout: it pastes into a spreadsheet, or
// back into an editor.
void MonthEditor::copyMonth()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(kestrova::writePastedMonths({month()})));
}

// Deleting a typed price lets the one above fill its rows again.
void MonthEditor::clearTypedPrices()
{
    std::set<int> rows;
    for (const QModelIndex &index : m_prices->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    for (const int row : rows)
        m_model->setData(m_model->index(row, 0), QString(), Qt::EditRole);
}
