/*
 * Edits a whole document in memory: doc_ holds the header and lines, the fields show the header,
 * and the grid shows rows derived from the lines. Line forms change the vectors in doc_, after
 * which refreshLines rebuilds the grid, the total and the difference. The header travels the other
 * way, from the fields into doc_, when readHeader runs before saving or selecting bills; the
 * amount is also copied on every difference update. Save is enabled only while no field is marked
 * and the difference is zero.
 */
#include "debtors/ui/DocumentEntryForm.h"

#include "data/Lookup.h"
#include "data/Session.h"
#include "debtors/DocumentRules.h"
#include "debtors/DocumentStore.h"
#include "debtors/ui/ChargeLineForm.h"
#include "debtors/ui/InterestLineForm.h"
#include "debtors/ui/SelectBillsDialog.h"
#include "debtors/ui/SettlementLineForm.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/FormButton.h"
#include "ui/GridKeys.h"
#include "ui/Hourglass.h"
#include "ui/LookupList.h"
#include "ui/MessageService.h"
#include "ui/ReadOnlyGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

std::vector<FieldDef> headerFields(DocumentKind kind) {
    const DocumentKindInfo& info = kindInfo(kind);
    return {
        {.name = "debtor",
         .label = "De&btor (F2):",
         .width = 10,
         .upperCase = true,
         .lookup = lookupNumber(LookupList::Debtors)},
        {.name = "date", .label = "&Date:", .kind = FieldKind::Date},
        {.name = "number", .label = info.numberCaption, .width = 15},
        {.name = "ref2", .label = "&Reference:", .width = 30},
        {.name = "amount", .label = info.amountCaption, .kind = FieldKind::Money},
        {.name = "remarks", .label = "Remar&ks:", .kind = FieldKind::Memo},
    };
}

// Places a captioned label directly below an existing field. The position is looked up at run
// time, so rows inserted earlier do not upset it: a field in row 2 gets its label in row 3.
QLabel* insertLabelRow(QFormLayout* layout, QWidget* after, const QString& caption,
                       const char* name) {
    auto* label = new QLabel(layout->parentWidget());
    label->setObjectName(QString::fromLatin1(name));
    int row = 0;
    QFormLayout::ItemRole role{};
    layout->getWidgetPosition(after, &row, &role);
    layout->insertRow(row + 1, caption, label);
    return label;
}

}  // namespace

DocumentEntryForm::DocumentEntryForm(AppContext& ctx, DocumentKind kind, EditMode mode,
                                     qint64 record, QWidget* parent)
    : RecordForm(ctx, mode, QString::fromLatin1(kindInfo(kind).captionWord), headerFields(kind), {},
                 parent),
      kind_(kind),
      doc_(newDocument(kind, ctx.session.state().programDate)) {
    // The order matters: the checks write to the name label and the difference box that addExtras
    // creates, and start shows the first record, which needs both the widgets and the checks in
    // place.
    addExtras();
    wireChecks();
    if (mode == EditMode::Display) {
        // Remarks can still be scrolled and copied while nothing is edited.
        auto* remarks = widgetAs<QPlainTextEdit>("remarks");
        remarks->setEnabled(true);
        remarks->setReadOnly(true);
    }
    // Marking or clearing a field changes whether saving is possible even when the amounts stay
    // the same.
    connect(&marker(), &FieldMarker::countChanged, this, [this] { updateSave(); });
    start(record);
}

Database& DocumentEntryForm::db() const {
    return context().session.db();
}

QDate DocumentEntryForm::programDate() const {
    return context().session.state().programDate;
}

Money DocumentEntryForm::typedControlAmount() const {
    return typedAmount(text("amount"), controlAmount(std::nullopt));
}

void DocumentEntryForm::addExtras() {
    QFormLayout* layout = pageLayout(0);
    debtorName_ = insertLabelRow(layout, widget("debtor"), QStringLiteral("Name:"), "debtorName");
    if (mode() == EditMode::Add) {
        insertLabelRow(layout, widget("number"), QString(), "numberHint")
            ->setText(QStringLiteral("(Leave blank for auto assignment)"));
    }
    lines_ = new RowTableModel<WorkingLineRow>(workingLineColumns(kind_), this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("lines"));
    grid_->setModel(lines_);
    setUpReadOnlyGrid(grid_);
    // Wide enough for every column of the widest kind without scrolling.
    grid_->setMinimumWidth(560);
    // The delete button is created further down, by lineButtons, which works because the handler
    // looks at it only when the key is pressed. Its visibility doubles as the mode test: it is
    // hidden in display mode, so the key does nothing there.
    setGridKeys(grid_, {.remove = [this] {
                    if (deleteButton_->isVisible())
                        run([this] { deleteLine(); });
                }});
    auto* details = new QLabel(QStringLiteral("D&etails:"), this);
    details->setBuddy(grid_);
    layout->addRow(details, grid_);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("total"));
    total_->setAlignment(Qt::AlignRight);
    layout->addRow(QStringLiteral("Total:"), total_);
    layout->addRow(QString(), lineButtons());
    differenceLabel_ = new QLabel(QStringLiteral("Difference:"), this);
    differenceBox_ = new QLineEdit(this);
    differenceBox_->setObjectName(QStringLiteral("difference"));
    differenceBox_->setReadOnly(true);
    differenceBox_->setFocusPolicy(Qt::NoFocus);
    differenceBox_->setAlignment(Qt::AlignRight);
    FieldMarker::paintMarked(differenceBox_);
    layout->addRow(differenceLabel_, differenceBox_);
    // Double-clicking follows the Change button in the same way, so it opens nothing in display
    // mode.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (changeButton_->isVisible())
            run([this] { changeLine(); });
    });
}

QWidget* DocumentEntryForm::lineButtons() {
    auto* row = new QWidget(this);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    addButton_ = makeButton(row, QStringLiteral("&Add"), "addLine");
    changeButton_ = makeButton(row, QStringLiteral("&Change"), "changeLine");
    displayButton_ = makeButton(row, QStringLiteral("Displa&y"), "displayLine");
    deleteButton_ = makeButton(row, QStringLiteral("De&lete"), "deleteLine");
    selectButton_ = makeButton(row, QStringLiteral("&Select"), "select");
    const bool display = mode() == EditMode::Display;
    for (QPushButton* b : {addButton_, changeButton_, displayButton_, deleteButton_})
        box->addWidget(b);
    if (display) {
        // Display takes the place of Delete, the last of the buttons left.
        box->removeWidget(displayButton_);
        box->addWidget(displayButton_);
        for (QPushButton* b : {addButton_, changeButton_, deleteButton_})
            b->setVisible(false);
    }
    box->addWidget(selectButton_);
    box->addStretch();
    // A credit note offers the bill selection in every mode, a receipt only while it is added or
    // changed, and other kinds not at all.
    const bool selects =
        (kind_ == DocumentKind::Receipt && !display) || kind_ == DocumentKind::CreditNote;
    selectButton_->setVisible(selects);
    connect(addButton_, &QPushButton::clicked, this, [this] { run([this] { addLine(); }); });
    connect(changeButton_, &QPushButton::clicked, this, [this] { run([this] { changeLine(); }); });
    connect(displayButton_, &QPushButton::clicked, this,
            [this] { run([this] { displayLine(); }); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { run([this] { deleteLine(); }); });
    connect(selectButton_, &QPushButton::clicked, this, [this] { run([this] { selectBills(); }); });
    return row;
}

void DocumentEntryForm::wireChecks() {
    // The check also fills the name label, so the name follows the code each time the check runs.
    setCheck("debtor", [this] {
        const CodeCheck check =
            checkDebtorCode(db(), kind_, mode() == EditMode::Add, text("debtor"));
        debtorName_->setText(check.name);
        return check.problem;
    });
    setCheck("date",
             [this] { return typedDocumentDateProblem(db(), text("date"), programDate()); });
    setCheck("number", [this] {
        return numberProblem(db(), kind_, mode() == EditMode::Add, text("number"), current());
    });
    setCheck("amount", [this] {
        const Money amount = typedControlAmount();
        // The parsed amount is written back, so a blank field shows the default that will be used.
        // The difference is updated from it before the amount itself is judged.
        setMoney("amount", amount);
        updateDifference();
        return controlAmountProblem(amount);
    });
}

void DocumentEntryForm::clearForNew() {
    // Replacing the whole working copy also drops the lines of the document entered before.
    doc_ = newDocument(kind_, programDate());
    showDocument();
}

void DocumentEntryForm::showRecord(qint64 record) {
    // Loading replaces the working copy, including line changes that were not saved.
    doc_ = loadDocument(db(), kind_, record);
    showDocument();
}

void DocumentEntryForm::showDocument() {
    Database& db = this->db();
    const DocumentHeader& h = doc_.header;
    // A new document has no record yet, so its debtor code and name are left blank instead of
    // being looked up.
    const bool stored = h.record > 0;
    setText("debtor", stored ? lookupText(db, QStringLiteral("ardata"), QStringLiteral("record"),
                                          h.debtor, QStringLiteral("code"))
                             : QString());
    debtorName_->setText(stored ? lookupText(db, QStringLiteral("ardata"), QStringLiteral("record"),
                                             h.debtor, QStringLiteral("name"))
                                : QString());
    setDate("date", h.date);
    setText("number", h.number);
    setText("ref2", h.ref2);
    // Must come before refreshLines, which ends by copying the amount field into doc_. In the
    // opposite order the previous document's amount would overwrite the one just loaded.
    setMoney("amount", h.amount);
    setText("remarks", h.remarks);
    refreshLines();
}

// The header as typed, over the stored fields the form does not show.
void DocumentEntryForm::readHeader() {
    DocumentHeader& h = doc_.header;
    // The code is looked up again because the header stores the debtor's record number, not the
    // text typed.
    h.debtor = checkDebtorCode(db(), kind_, mode() == EditMode::Add, text("debtor")).record;
    h.number = text("number").trimmed();
    h.ref2 = text("ref2");
    h.date = date("date");
    h.amount = typedControlAmount();
    h.remarks = text("remarks");
}

void DocumentEntryForm::refreshLines() {
    // Taken before setRows, since resetting the model can lose the grid's current index.
    const int current = grid_->currentIndex().row();
    lines_->setRows(workingLineRows(doc_));
    // Keeps the cursor as near as possible: after deleting the last of three rows, 2 is clamped to
    // 1, and no current row, -1, becomes 0. An empty grid is skipped because std::clamp needs an
    // upper bound not below the lower one.
    if (lines_->rowCount() > 0)
        grid_->setCurrentIndex(lines_->index(std::clamp(current, 0, lines_->rowCount() - 1), 0));
    total_->setText(countedTotal(doc_).toDisplay());
    updateDifference();
}

// Copies the typed amount into the working copy first, because the difference is computed from
// doc_ alone. The label and box appear only when something is left over: lines of 150.00 against a
// control amount of 100.00 show them and block Save.
void DocumentEntryForm::updateDifference() {
    doc_.header.amount = typedControlAmount();
    difference_ = documentDifference(doc_);
    const bool shown = !difference_.isZero();
    differenceLabel_->setVisible(shown);
    differenceBox_->setVisible(shown);
    differenceBox_->setText(difference_.toDisplay());
    updateSave();
}

void DocumentEntryForm::updateSave() {
    // Both conditions are tested together here because either can change alone: the marker signal
    // and updateDifference both lead to this line.
    saveButton()->setEnabled(marker().count() == 0 && difference_.isZero());
}

qint64 DocumentEntryForm::store() {
    readHeader();
    // Record 0 stands for a document not stored yet; otherwise the save applies to the record
    // being shown.
    doc_.header.record = mode() == EditMode::Add ? 0 : current();
    const SavedDocument saved = saveDocument(db(), doc_, programDate());
    // Only a number given by the save is announced; one typed by the operator is already in the
    // field.
    if (saved.autoNumbered)
        announceNumber(saved.number);
    return saved.record;
}

void DocumentEntryForm::announceNumber(const QString& number) {
    QWidget* field = widget("number");
    setText("number", number);
    // The palette is copied so the field can get its own colours back once the message call
    // returns; the lime background points to the new number meanwhile.
    const QPalette before = field->palette();
    QPalette lime = before;
    lime.setColor(QPalette::Base, QColor(0, 255, 0));
    field->setPalette(lime);
    context().messages.information(numberAssignedMessage(kind_));
    field->setPalette(before);
}

// Gives nothing without a current row or on a row that does not count. The grid row is used
// unchanged as an index into the document's lines, so counted rows must stand at the same
// positions as the lines they show.
std::optional<std::size_t> DocumentEntryForm::currentLine() const {
    const int row = grid_->currentIndex().row();
    if (!lines_->hasRow(row) || !lines_->row(row).counts)
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

// The form works on the vector inside doc_ itself, so its changes are there when exec returns.
// Only the vector of the kind's line family is handed over.
void DocumentEntryForm::openLineForm(EditMode mode, std::size_t line) {
    std::unique_ptr<QDialog> form;
    switch (lineFamily(kind_)) {
        case LineFamily::Charge:
            form =
                std::make_unique<ChargeLineForm>(context(), kind_, mode, doc_.charges, line, this);
            break;
        case LineFamily::Settlement:
            form = std::make_unique<SettlementLineForm>(context(), kind_, mode, doc_.settlements,
                                                        line, this);
            break;
        case LineFamily::Interest:
            form = std::make_unique<InterestLineForm>(context(), mode, doc_.interest, line, this);
            break;
    }
    form->exec();
    // The form holds a reference into doc_, so it is destroyed before the grid is rebuilt.
    // Deleting it also detaches it from its parent, which therefore does not delete it a second
    // time.
    form.reset();
    refreshLines();
}

void DocumentEntryForm::addLine() {
    if (!context().allowed(kindInfo(kind_).modules.addLine))
        return;
    openLineForm(EditMode::Add, 0);
    // New lines are appended, so the last row is made current to show the line just added.
    if (lines_->rowCount() > 0)
        grid_->setCurrentIndex(lines_->index(lines_->rowCount() - 1, 0));
}

void DocumentEntryForm::changeLine() {
    if (!context().allowed(kindInfo(kind_).modules.changeLine))
        return;
    // With no counted line current, nothing is opened.
    if (const std::optional<std::size_t> line = currentLine())
        openLineForm(EditMode::Change, *line);
}

void DocumentEntryForm::displayLine() {
    if (!context().allowed(kindInfo(kind_).modules.displayLine))
        return;
    if (const std::optional<std::size_t> line = currentLine())
        openLineForm(EditMode::Display, *line);
}

void DocumentEntryForm::deleteLine() {
    if (!context().allowed(kindInfo(kind_).modules.removeLine))
        return;
    const std::optional<std::size_t> line = currentLine();
    // The question is asked only when there is a line to delete, and declining leaves the working
    // copy as it was.
    if (!line || !context().messages.confirm(
                     QStringLiteral("Are you sure you want to DELETE this detail line?")))
        return;
    Hourglass busy;
    // Iterator arithmetic takes a signed offset, hence the conversion from the unsigned index.
    const auto at = static_cast<std::ptrdiff_t>(*line);
    switch (lineFamily(kind_)) {
        case LineFamily::Charge:
            doc_.charges.erase(doc_.charges.begin() + at);
            break;
        case LineFamily::Settlement:
            doc_.settlements.erase(doc_.settlements.begin() + at);
            break;
        case LineFamily::Interest:
            doc_.interest.erase(doc_.interest.begin() + at);
            break;
    }
    refreshLines();
}

void DocumentEntryForm::selectBills() {
    if (!context().allowed(kindInfo(kind_).modules.select))
        return;
    // The dialog receives doc_, not the fields, so the header as typed must be read into it first;
    // otherwise the selection would work with an outdated debtor or date.
    readHeader();
    // The same rule as in store, so the dialog sees record 0 for a document still being added.
    doc_.header.record = mode() == EditMode::Add ? 0 : current();
    SelectBillsDialog dialog(context(), doc_, this);
    dialog.exec();
    // Rebuilds the grid, total and difference from doc_ however the dialog was closed.
    refreshLines();
}
