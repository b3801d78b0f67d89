/*
 * Lists the documents of one kind and routes each button to an entry form, a deletion or a linked
 * form. The kind's module codes drive everything: they decide which buttons exist, which
 * permission is asked for and which mode the entry form opens in. Actions check for a current
 * document where one is needed, then the permission, and only then do their work. Apart from
 * display, a completed action ends in reread, which loads the list from the database and picks the
 * row to stand on.
 */
#include "debtors/ui/DocumentBrowserDialog.h"

#include "data/DateUtil.h"
#include "data/Session.h"
#include "debtors/DocumentStore.h"
#include "debtors/ui/DocumentEntry.h"
#include "ui/AppContext.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QPushButton>
#include <QTableView>

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

const QString kDeleteQuestion = QStringLiteral("Are you sure you want to DELETE this record?");

std::vector<GridColumn<DocumentRow>> columns(DocumentKind kind) {
    using Row = DocumentRow;
    // Built by push_back because the number column takes its heading from the kind.
    std::vector<GridColumn<Row>> list;
    list.push_back({QStringLiteral("Date"), [](const Row& r) { return displayDate(r.date); }});
    list.push_back(
        {QString::fromLatin1(kindInfo(kind).numberColumn), [](const Row& r) { return r.number; }});
    list.push_back({QStringLiteral("Debtor's Name"), [](const Row& r) { return r.debtorName; }});
    list.push_back(
        {QStringLiteral("Amount"), [](const Row& r) { return r.amount.toDisplay(); }, kRight});
    return list;
}

}  // namespace

DocumentBrowserDialog::DocumentBrowserDialog(AppContext& ctx, DocumentKind kind, QWidget* parent)
    : GridListDialog(ctx, QString::fromLatin1(kindInfo(kind).browserCaption), parent),
      kind_(kind),
      modules_(kindInfo(kind).modules) {
    model_ = new RowTableModel<DocumentRow>(columns(kind), this);
    setModel(model_);
    addCommand(QStringLiteral("&Process"), "process", modules_.process,
               [this] { openLinked(modules_.process); });
    addCommand(QStringLiteral("&Add"), "add", modules_.add, [this] { enter(modules_.add); });
    addCommand(QStringLiteral("&Change"), "change", modules_.change,
               [this] { enter(modules_.change); });
    addCommand(QStringLiteral("&Display"), "display", modules_.display,
               [this] { enter(modules_.display); });
    addCommand(QStringLiteral("De&lete"), "delete", modules_.remove, [this] { removeCurrent(); });
    addCommand(QStringLiteral("Del. &Range"), "deleteRange", modules_.removeRange,
               [this] { removeRange(); });
    addCommand(QStringLiteral("Assig&n"), "assign", modules_.assign,
               [this] { openLinked(modules_.assign); });
    addCommand(QStringLiteral("Prin&t"), "print", modules_.print,
               [this] { openLinked(modules_.print); });
    addCloseButton();
    setChangeAction([this] { enter(modules_.change); });
    setDeleteAction([this] { removeCurrent(); });
    // Comes last because filling the list needs the model already created and attached.
    reread(0);
}

void DocumentBrowserDialog::addCommand(const QString& caption, const char* name, qint64 module,
                                       std::function<void()> action) {
    // A kind without the command has no button; the others close up.
    if (module != 0)
        addButton(caption, name, std::move(action));
}

const std::vector<DocumentRow>& DocumentBrowserDialog::rows() const {
    return model_->rows();
}

// The row is tested first, so a grid without a current row gives 0 instead of an access outside
// the rows.
qint64 DocumentBrowserDialog::currentRecord() const {
    const int row = currentRow();
    return model_->hasRow(row) ? model_->row(row).record : 0;
}

void DocumentBrowserDialog::reread(qint64 wanted) {
    // Read before the rows are replaced, since afterwards the row number could point at another
    // document.
    const qint64 current = currentRecord();
    std::vector<DocumentRow> rows = listDocuments(context().session.db(), kind_);
    // The position must be worked out before setRows, which takes the vector's contents by move.
    const int at = browserPosition(rows, wanted, current);
    model_->setRows(std::move(rows));
    setCurrentRow(at);
}

void DocumentBrowserDialog::enter(qint64 module) {
    const qint64 before = currentRecord();
    if (needsCurrentDocument(module, kind_) && before <= 0)
        return;
    if (!context().allowed(module))
        return;
    std::vector<qint64> records;
    records.reserve(rows().size());
    for (const DocumentRow& r : rows())
        records.push_back(r.record);
    // Add mode starts without a document, but the one current before is kept in `before` so the
    // list can return to it.
    const qint64 shown = module == modules_.add ? 0 : before;
    const qint64 handedBack = runDocumentEntry(context(), kind_, module, shown, records, this);
    // Displaying changes nothing, so the list and its position stay as they are.
    if (module == modules_.display)
        return;
    // A changed document's amount may differ even when it stays current.
    reread(mustReread(before, handedBack) ? handedBack : before);
}

void DocumentBrowserDialog::removeCurrent() {
    const qint64 record = currentRecord();
    if (record <= 0 || !context().allowed(modules_.remove))
        return;
    if (!context().messages.confirm(kDeleteQuestion))
        return;
    // Remembered before the deletion because reread picks a position of its own.
    const int row = currentRow();
    {
        Hourglass busy;
        deleteDocument(context().session.db(), kind_, record);
    }
    reread(0);
    // The row that moved up takes the deleted one's place: deleting row 2 of five stays on 2, and
    // deleting the last, row 4, goes to 3. An emptied list passes -1.
    setCurrentRow(std::min(row, model_->rowCount() - 1));
}

void DocumentBrowserDialog::removeRange() {
    // Without a current document, as in an empty list, the command ends before asking anything.
    if (currentRecord() <= 0 || !context().allowed(modules_.removeRange))
        return;
    if (!context().messages.confirm(rangeDeleteQuestion(kind_)))
        return;
    {
        Hourglass busy;
        deleteUnassignedDocuments(context().session.db(), kind_);
    }
    reread(0);
}

void DocumentBrowserDialog::openLinked(qint64 module) {
    const qint64 record = currentRecord();
    if (needsCurrentDocument(module, kind_) && record <= 0)
        return;
    if (!context().allowed(module))
        return;
    context().openLinkedForm(module, record, this);
    // The linked form may have changed documents, so the list is read again whatever happened
    // there.
    reread(0);
}
