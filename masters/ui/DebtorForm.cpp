/*
 * Edits one debtor through a row held by editor_. The constructor arranges the pages, wires the
 * checks and then fills the fields from that row. Each check writes the typed value back into the
 * row and shows the result; store reads all the debtor fields once more before the editor saves.
 * Page changes pass through pageChanged, which can send the operator back to the Billing page
 * while an item is unfinished. Two flags steer side effects: one lets client defaults into the
 * fields, the other silences the page change made by the form itself.
 */
#include "masters/ui/DebtorForm.h"

#include "data/Session.h"
#include "masters/CodeList.h"
#include "masters/ui/DebtorFields.h"
#include "masters/ui/DebtorFormLayout.h"
#include "masters/ui/DebtorItemsPanel.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// A new debtor starts with the first client; the operator changes it.
QString firstClientCode(Database& db) {
    // With no clients at all the new debtor starts with an empty code instead of failing.
    const std::vector<CodeListRow> clients = codeList(db, QStringLiteral("client"));
    return clients.empty() ? QString() : clients.front().code;
}

// Check boxes travel as text: showColumn ticks a box on exactly this word and fieldValue returns
// it, so both directions must keep the same spelling.
const QString kTrue = QStringLiteral("true");

}  // namespace

DebtorForm::DebtorForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent)
    : RecordForm(ctx, mode, QStringLiteral("Debtor's Data"), debtorFormFields(), debtorPageTitles(),
                 parent),
      debtors_(ctx.session.tables(), QStringLiteral("ardata")),
      itemTable_(ctx.session.tables(), QStringLiteral("artobill")),
      editor_(ctx.session.db(), mode) {
    arrangePages();
    wireChecks();
    // Comes after the pages and checks are set up, because filling the form goes through showRow,
    // which writes to debtorName_ and items_.
    start(record);
    if (mode == EditMode::Display)
        moveFocus(nextTab_);
}

DebtorForm::~DebtorForm() = default;

void DebtorForm::arrangePages() {
    using namespace debtor_layout;
    pages_ = findChild<QTabWidget*>(QStringLiteral("pages"));
    // Clicking a page's tab leaves the field being typed in, as the other
    // ways of leaving it do, so its check runs while it is still shown.
    if (auto* bar = pages_->findChild<QTabBar*>())
        bar->setFocusPolicy(Qt::StrongFocus);

    clientName_ = addValueBelow(*this, kDetailsPage, "client", QStringLiteral("Client's Name:"),
                                "clientName");
    pageLayout(kDetails2Page)->addRow(QString(), new QLabel(QStringLiteral("(Tab to exit)")));

    pageLayout(kDepositsPage)
        ->addRow(groupFields(
            *this, kDepositsPage, QStringLiteral("Deposits"),
            {"rentdep1", "rentdep2", "electdep1", "electdep2", "miscdep1", "miscdep2"}));
    pageLayout(kDepositsPage)
        ->addRow(groupFields(*this, kDepositsPage, QStringLiteral("Reminder Letter"),
                             {"remcc1", "remcc2", "rematt1", "rematt2"}));

    items_ = new DebtorItemsPanel(*this, editor_);
    pageLayout(kBillingPage)->addRow(items_);
    // The list is created after the fields and would otherwise come last in the tab order; these
    // two calls chain it between rematt2 and itemCode.
    setTabOrder(widget("rematt2"), items_->list());
    setTabOrder(items_->list(), widget("itemCode"));
    // Four columns give three rows: mon6, at position 5, lands in row 1, column 1, counted from 0.
    pageLayout(kBillingPage)
        ->addRow(groupFields(*this, kBillingPage, QStringLiteral("Months To Process Bills"),
                             {"mon1", "mon2", "mon3", "mon4", "mon5", "mon6", "mon7", "mon8",
                              "mon9", "mon10", "mon11", "mon12"},
                             4));

    addSuffix(*this, kInterestPage, "intpyear", QStringLiteral("%"));
    for (const char* line : {"1. From Bill Date", "2. From Bill Date + No. Of Days From Bill Date",
                             "3. Inclusive Of Receipt Date", "4. Exclusive Of Receipt Date",
                             "Combinations Allowed: 13, 14, 23 or 24"}) {
        pageLayout(kInterestPage)->addRow(new QLabel(QString::fromLatin1(line)));
    }

    debtorName_ = new QLabel(this);
    debtorName_->setObjectName(QStringLiteral("debtorName"));
    debtorName_->hide();
    // The cast relies on the form's own layout being a vertical box. The label goes above the
    // pages and is shown by pageChanged on the pages after Details.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, debtorName_);

    nextTab_ = new QPushButton(QStringLiteral("&Next Tab"), this);
    nextTab_->setObjectName(QStringLiteral("nextTab"));
    // Otherwise Enter in a field could press this button, since a dialog makes its push buttons
    // auto-default.
    nextTab_->setAutoDefault(false);
    buttonRow()->insertWidget(buttonRow()->indexOf(saveButton()), nextTab_);
    // The remainder wraps round: from the last of five pages, (4 + 1) % 5 leads back to page 0.
    connect(nextTab_, &QPushButton::clicked, this,
            [this] { pages_->setCurrentIndex((pages_->currentIndex() + 1) % pages_->count()); });
    connect(pages_, &QTabWidget::currentChanged, this, &DebtorForm::pageChanged);

    if (mode() == EditMode::Display) {
        // The remarks stay readable: they scroll, but take no typing.
        widget("remarks")->setEnabled(true);
        widgetAs<QPlainTextEdit>("remarks")->setReadOnly(true);
    }
}

void DebtorForm::wireChecks() {
    // One check serves all these columns. The lambda holds its own copy of the name because it
    // runs long after this loop.
    for (const QString& column : debtorFieldNames()) {
        const QByteArray name = column.toLatin1();
        setCheck(name.constData(), [this, column] { return checkColumn(column); });
    }
}

// Only the first call starts the editor. Later calls show the row the editor already holds, so a
// further debtor does not go back to the first client.
void DebtorForm::clearForNew() {
    if (!opened_)
        editor_.start(0, firstClientCode(context().session.db()));
    // The row is shown first, since showClient reads the client code from its field.
    showRow(editor_.row());
    // The first debtor starts with its client's defaults; the next ones get
    // them when the client code is left.
    showClient(!opened_);
    opened_ = true;
    pages_->setCurrentIndex(kDetailsPage);
}

void DebtorForm::showRecord(qint64 record) {
    if (!editor_.start(record))
        throw std::runtime_error("The debtor no longer exists");
    showRow(editor_.row());
    // Fills in the client's name but copies no defaults, which would cover the debtor's own
    // values.
    showClient(false);
}

// Returns the saved record or throws. Each reported problem marks its field when the form has one
// by that name; the first problem also becomes the text of the exception, so one without a field
// is not lost.
qint64 DebtorForm::store() {
    // Reads the fields again, so a value typed in a field that was never left is saved too.
    editor_.row() = rowFromFields();
    std::vector<FieldProblem> problems;
    if (const std::optional<qint64> saved = editor_.save(&problems))
        return *saved;
    const QStringList fields = debtorFieldNames();
    for (const FieldProblem& p : problems) {
        if (fields.contains(p.field))
            marker().set(widget(p.field.toLatin1().constData()), p.message);
    }
    throw std::runtime_error(problems.empty() ? std::string("The debtor was not saved")
                                              : problems.front().message.toStdString());
}

void DebtorForm::cancelPending() {
    editor_.close();
}

void DebtorForm::showRow(const DebtorRow& row) {
    for (const QString& column : debtorFieldNames())
        showColumn(row, column);
    debtorName_->setText(row.name);
    items_->refresh();
}

// Month and client columns are handled before the lookup in debtorFields. For "mon3" the month is
// 3 and months[2] is shown; a month of 0 means the column is no month.
void DebtorForm::showColumn(const DebtorRow& row, const QString& column) {
    const QByteArray name = column.toLatin1();
    if (const int month = monthOfColumn(column)) {
        setChecked(name.constData(), row.months[static_cast<std::size_t>(month - 1)]);
        return;
    }
    if (column == kDebtorClientField) {
        setText(name.constData(), row.clientCode);
        return;
    }
    const QString value = fieldText(row, fieldOf(debtorFields(), column));
    QWidget* w = widget(name.constData());
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        box->setChecked(value == kTrue);
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // Text that is no number counts as 0, and a spin box pulls a value outside its range to
        // the nearest limit.
        spin->setValue(value.toInt());
    } else {
        setText(name.constData(), value);
    }
}

QString DebtorForm::fieldValue(const QString& column) const {
    const QByteArray name = column.toLatin1();
    if (auto* box = widgetAs<QCheckBox>(name.constData()))
        return box->isChecked() ? kTrue : QStringLiteral("false");
    return text(name.constData());
}

// Starts from a copy of the editor's row, so whatever has no field on the form is kept. The client
// code goes in first and is skipped in the loop. Answers of enterDebtorField are not used here;
// store gets its problems from the editor's save.
DebtorRow DebtorForm::rowFromFields() {
    DebtorRow row = editor_.row();
    row.clientCode = text("client");
    Database& db = context().session.db();
    for (const QString& column : debtorFieldNames()) {
        if (column != kDebtorClientField)
            enterDebtorField(db, editor_.mode(), row, column, fieldValue(column));
    }
    return row;
}

// Returns the problem text, empty when the entry is accepted. The row is a reference, so an
// accepted entry is in the editor's row at once and later checks work with it.
QString DebtorForm::checkColumn(const QString& column) {
    if (column == kDebtorClientField)
        return checkClient();
    DebtorRow& row = editor_.row();
    const QString problem =
        enterDebtorField(context().session.db(), editor_.mode(), row, column, fieldValue(column));
    // A blank entry shows the value it stands for.
    if (problem.isEmpty())
        showColumn(row, column);
    if (column == QLatin1String("name"))
        debtorName_->setText(row.name);
    return problem;
}

// Checks a copy of the row and takes back only the client code and clrecno. Defaults stay in the
// copy and are at most shown in the fields; they reach the editor's row when those fields are
// checked or read by rowFromFields.
QString DebtorForm::checkClient() {
    DebtorRow probe = editor_.row();
    probe.clientCode = text("client");
    const ClientCodeCheck check =
        checkDebtorClientCode(context().session.db(), editor_.mode(), probe);
    // Set before the verdict is looked at, so the label follows the code even when the code is
    // refused.
    clientName_->setText(check.clientName);
    DebtorRow& row = editor_.row();
    row.clientCode = probe.clientCode;
    row.clrecno = probe.clrecno;
    if (check.problem.isEmpty() && copyClientDefaults_ && editor_.mode() == EditMode::Add) {
        for (const QString& column : clientDefaultColumns())
            showColumn(probe, column);
    }
    return check.problem;
}

// Runs the client check without the field being left. run catches a failure, so the flag is reset
// in that case too, and an empty problem clears the mark. Display mode sets no marks.
void DebtorForm::showClient(bool copyDefaults) {
    copyClientDefaults_ = copyDefaults;
    QString problem;
    run([&] { problem = checkClient(); });
    copyClientDefaults_ = false;
    if (mode() != EditMode::Display)
        marker().set(widget("client"), problem);
}

bool DebtorForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut || watched != widget("client"))
        return RecordForm::eventFilter(watched, event);
    // Only the check the kit runs for this leaving copies the defaults; the
    // checks run again on Save leave what was typed alone.
    copyClientDefaults_ = true;
    const bool handled = RecordForm::eventFilter(watched, event);
    copyClientDefaults_ = false;
    return handled;
}

// The signal arrives when the tab has already changed, so a refusal means switching back. page_
// still holds the page being left and is updated only once the change is accepted.
void DebtorForm::pageChanged(int page) {
    if (restoringPage_)
        return;
    if (page_ == kBillingPage && page != kBillingPage) {
        const QString refusal = billingPageLeaveProblem(editor_.itemState());
        if (!refusal.isEmpty()) {
            // Switching back emits the signal again; the flag makes that nested call return at
            // once.
            restoringPage_ = true;
            pages_->setCurrentIndex(kBillingPage);
            restoringPage_ = false;
            // Shown after the switch back, so the Billing page is in view behind the message.
            context().messages.warning(refusal);
            moveFocus(widget("itemCode"));
            return;
        }
    }
    page_ = page;
    debtorName_->setVisible(page != kDetailsPage);
    if (mode() == EditMode::Display)
        return;
    if (page == kDetails2Page)
        showMailingDefault();
    moveFocus(pageFocus(page));
}

QWidget* DebtorForm::pageFocus(int page) const {
    switch (page) {
        case kDetails2Page:
            return widget("crlimit");
        case kDepositsPage:
            return widget("rentdep1");
        case kBillingPage:
            return items_->list();
        case kInterestPage:
            return widget("usetnint");
        default:
            return widget("code");
    }
}

// Works on a scratch row with the address and mail1, so of the mailing lines only mail1 can sway
// the decision. When the default applies, all three lines are replaced together. The editor's row
// is untouched; it takes the values when the fields are checked or saved.
void DebtorForm::showMailingDefault() {
    DebtorRow row;
    row.add1 = text("add1");
    row.add2 = text("add2");
    row.add3 = text("add3");
    row.mail1 = text("mail1");
    if (!applyMailingDefault(editor_.mode(), row))
        return;
    setText("mail1", row.mail1);
    setText("mail2", row.mail2);
    setText("mail3", row.mail3);
}
