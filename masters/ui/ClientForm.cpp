/*
 * Edits one client on two pages, with the values held in a ClientEditor instead of in the form.
 * Entries go to the editor as fields are left and stop flags as they are clicked, and the widgets
 * are then redrawn from the editor's row. Fields are matched to the row by column name through
 * clientFields(), so kFields and that list must agree. Saving asks the editor to store the row,
 * and may then offer to copy the stop flags further.
 */
#include "masters/ui/ClientForm.h"

#include "data/Session.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Page numbers follow the order of the titles given to RecordForm in the constructor.
constexpr int kDetails = 0;
constexpr int kInterest = 1;

// Field names are the client's column names, so each field finds its rule.
const FieldDef kFields[] = {
    {.name = "code", .label = "C&ode:", .width = 15},
    {.name = "stopbill", .label = "&Stop Bill Issuance", .kind = FieldKind::Check},
    {.name = "name", .label = "O&wner's Name:", .width = 50},
    {.name = "add1", .label = "&Address:", .width = 50},
    {.name = "add2", .label = "", .width = 50},
    {.name = "add3", .label = "", .width = 50},
    {.name = "tel1", .label = "Telephone &1:", .width = 15},
    {.name = "tel2", .label = "&2:", .width = 15},
    {.name = "fax", .label = "&Fax:", .width = 15},
    {.name = "crlimit", .label = "De&btor Credit Limit $:", .width = 12},
    {.name = "terms", .label = "Debtor Ter&ms (Days):", .width = 6},
    {.name = "contact", .label = "Con&tact Person:", .width = 50},
    {.name = "email", .label = "&E-mail Address:", .width = 50},
    {.name = "propname", .label = "&Property Name:", .width = 50},
    {.name = "proptype", .label = "Property T&ype:", .width = 10, .upperCase = true},
    {.name = "netlet", .label = "Net &Lettable Area:", .width = 12},
    {.name = "measure", .label = "Meas&ure:", .width = 5, .upperCase = true},
    {.name = "daysb4int",
     .label = "No. Of &Days From Bill Date Before Computation:",
     .width = 6,
     .page = kInterest},
    {.name = "intpyear",
     .label = "Interest Rate Per &Year:",
     .kind = FieldKind::Money,
     .page = kInterest},
    {.name = "minint4dn",
     .label = "&Minimum Interest Amount To Generate Debit Note:",
     .kind = FieldKind::Money,
     .page = kInterest},
    {.name = "whenint",
     .label = "Method To Compute Interest (choose combination from belo&w):",
     .kind = FieldKind::Choice,
     .page = kInterest},
    {.name = "gracedays", .label = "&Grace Days:", .width = 6, .page = kInterest},
    {.name = "stopint",
     .label = "&Stop Interest Computation",
     .kind = FieldKind::Check,
     .page = kInterest},
};

// Each field definition holds a member pointer of one of several types; a pointer to a bool member
// marks a check box.
bool isFlag(const RowField<ClientRow>& def) {
    return std::holds_alternative<bool ClientRow::*>(def.member);
}

// Credit limit and lettable area are shown with thousands separators.
bool isGrouped(const char* column) {
    return qstrcmp(column, "crlimit") == 0 || qstrcmp(column, "netlet") == 0;
}

}  // namespace

ClientForm::ClientForm(AppContext& ctx, EditMode mode, qint64 record, QWidget* parent)
    : RecordForm(ctx, mode, QStringLiteral("Clients"), kFields,
                 {QStringLiteral("Details "), QStringLiteral("Interest")}, parent),
      clients_(ctx.session.tables(), QStringLiteral("client")),
      debtors_(ctx.session.tables(), QStringLiteral("ardata")),
      editor_(ctx.session.db(), mode) {
    // The tabs are found by object name and must be set before addNextTab() and the connection
    // below use them.
    pages_ = findChild<QTabWidget*>(QStringLiteral("pages"));
    auto* method = widgetAs<QComboBox>("whenint");
    // Editable, so that a combination can be typed as a number as well as picked, and so that
    // showField() can show a number that is not itself a list entry.
    method->setEditable(true);
    method->addItems(interestMethods());
    addInterestBoxes();
    addNextTab();
    wireFields();
    connect(pages_, &QTabWidget::currentChanged, this, &ClientForm::pageChanged);
    // Comes after the widgets and checks are set up, because showing a row writes to the interest
    // caption created in addInterestBoxes().
    start(record);
}

void ClientForm::wireFields() {
    for (const RowField<ClientRow>& def : clientFields()) {
        const char* column = def.column;
        if (!isFlag(def))
            setCheck(column, [this, column] { return enter(column); });
    }
    // clicked() is sent for the operator's clicks but not for setChecked(), so showing a row does
    // not count as changing a stop flag. With toggled() it would.
    connect(widgetAs<QCheckBox>("stopbill"), &QCheckBox::clicked, this,
            [this](bool on) { editor_.clickStopBill(on); });
    connect(widgetAs<QCheckBox>("stopint"), &QCheckBox::clicked, this,
            [this](bool on) { editor_.clickStopInterest(on); });
}

void ClientForm::addInterestBoxes() {
    QFormLayout* page = pageLayout(kInterest);
    interestCaption_ = new QLabel(this);
    interestCaption_->setObjectName(QStringLiteral("interestCaption"));
    QFont bold = interestCaption_->font();
    bold.setBold(true);
    interestCaption_->setFont(bold);
    page->insertRow(0, interestCaption_);

    auto* box = new QGroupBox(QStringLiteral("Combinations Available"), this);
    auto* lines = new QVBoxLayout(box);
    for (const char* line :
         {"1. From Bill Date", "2. From Bill Date And Number of Days From Bill Date",
          "3. Inclusive Of Receipt Date", "4. Exclusive Of Receipt Date",
          "(Combinations allowed are 13, 14, 23 and 24)"}) {
        lines->addWidget(new QLabel(QString::fromLatin1(line), box));
    }
    int row = 0;
    QFormLayout::ItemRole role;
    // The row is looked up after the caption went in at row 0, since that insertion moved the
    // fields down by one. If the method list is now in row 4, the box goes in at row 5, directly
    // below it.
    page->getWidgetPosition(widget("whenint"), &row, &role);
    page->insertRow(row + 1, box);
}

void ClientForm::addNextTab() {
    auto* next = new QPushButton(QStringLiteral("&Next Tab"), this);
    next->setObjectName(QStringLiteral("nextTab"));
    next->setAutoDefault(false);
    // Wraps round at the end: with two pages, page 0 leads to (0 + 1) % 2 = 1 and page 1 to (1 +
    // 1) % 2 = 0.
    connect(next, &QPushButton::clicked, this,
            [this] { pages_->setCurrentIndex((pages_->currentIndex() + 1) % pages_->count()); });
    // Inserting at the save button's own index puts the new button just before it.
    buttonRow()->insertWidget(buttonRow()->indexOf(saveButton()), next);
}

void ClientForm::pageChanged(int page) {
    // Nothing can be entered in display mode, so turning the page leaves the focus alone.
    if (mode() == EditMode::Display)
        return;
    moveFocus(widget(page == kDetails ? "code" : "daysb4int"));
}

QString ClientForm::interestCaption() const {
    return interestCaption_->text();
}

QString ClientForm::enter(const char* column) {
    const QString problem = editor_.enter(QLatin1String(column), text(column));
    // The row's value is what is stored: a blank or negative interest entry
    // shows the default it became.
    if (problem.isEmpty())
        showField(fieldOf(clientFields(), QLatin1String(column)));
    // Refreshed after a refused entry too, so the caption agrees with the editor's row. The
    // refused text itself stays in the field to be corrected.
    interestCaption_->setText(clientInterestCaption(editor_.row()));
    return problem;
}

// Picks the display form by column. The flag test comes first because text can't show a bool
// member, and a column named in isGrouped() must be an int member: std::get throws for another
// type.
void ClientForm::showField(const RowField<ClientRow>& def) {
    const ClientRow& row = editor_.row();
    if (isFlag(def)) {
        setChecked(def.column, row.*std::get<bool ClientRow::*>(def.member));
    } else if (qstrcmp(def.column, "whenint") == 0) {
        widgetAs<QComboBox>("whenint")->setCurrentText(QString::number(row.whenint));
    } else if (isGrouped(def.column)) {
        // The locale is fixed, so 12500 shows as 12,500 whatever the workstation's regional
        // settings.
        setText(def.column, QLocale(QLocale::English, QLocale::UnitedStates)
                                .toString(row.*std::get<int ClientRow::*>(def.member)));
    } else {
        setText(def.column, fieldText(row, def));
    }
}

void ClientForm::showRow() {
    for (const RowField<ClientRow>& def : clientFields())
        showField(def);
    interestCaption_->setText(clientInterestCaption(editor_.row()));
}

void ClientForm::clearForNew() {
    editor_.start();
    showRow();
}

void ClientForm::showRecord(qint64 record) {
    editor_.start(record);
    showRow();
}

qint64 ClientForm::store() {
    std::vector<FieldProblem> problems;
    // The editor already has the entries and the clicked flags, so nothing is gathered from the
    // widgets here. An empty result means the client was not stored and problems may say why.
    const std::optional<ClientEditor::Saved> saved = editor_.save(&problems);
    if (!saved) {
        // Another workstation may have taken the code since the field was left.
        for (const FieldProblem& p : problems)
            marker().set(widget(p.field.toLatin1().constData()), p.message);
        // Throwing keeps a refused save from returning a record number. The message is the first
        // problem's, or a general one when the editor gave none.
        throw std::runtime_error(problems.empty() ? std::string("The client was not saved")
                                                  : problems.front().message.toStdString());
    }
    // The client is already stored when this is asked, so answering no gives up just the copying.
    // The question is empty when there is nothing to offer.
    if (!saved->question.isEmpty() &&
        context().messages.confirm(saved->question, master_msg::kConfirmTitle)) {
        // Created after the answer, so the wait cursor covers the copying and not the question.
        Hourglass busy;
        editor_.copyStopFlags(*saved);
    }
    return saved->record;
}
