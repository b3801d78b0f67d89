/*
 * Shows a debtor's standing bill items in a list and edits one at a time in fields that belong to
 * the surrounding form. The item state kept in the editor drives everything: while it is None the
 * fields follow the list's current row, otherwise they hold the entry being added or changed and
 * the list is locked. beginEditing and endEditing switch between the two, and updateButtons brings
 * the buttons in line. Database work runs through the form's run, whose result tells whether it
 * succeeded, and refresh reloads the list after a change.
 */
#include "masters/ui/DebtorItemsPanel.h"

#include "data/Session.h"
#include "masters/DebtorEditor.h"
#include "masters/ui/DebtorFields.h"
#include "masters/ui/DebtorFormLayout.h"
#include "ui/AppContext.h"
#include "ui/FieldForm.h"
#include "ui/FieldMarker.h"
#include "ui/FormButton.h"
#include "ui/GridKeys.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/RowTableModel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

std::vector<GridColumn<StandingItem>> itemColumns() {
    GridColumn<StandingItem> description;
    description.caption = QStringLiteral("Item Description");
    description.display = [](const StandingItem& item) { return QVariant(item.itemName); };
    GridColumn<StandingItem> interest;
    interest.caption = QStringLiteral("Comp. Int.");
    interest.alignment = Qt::AlignCenter;
    interest.ticked = [](const StandingItem& item) { return item.compint; };
    return {description, interest};
}

}  // namespace

DebtorItemsPanel::DebtorItemsPanel(FieldForm& form, DebtorEditor& editor)
    : QWidget(&form), form_(form), editor_(editor), db_(form.context().session.db()) {
    model_ = new RowTableModel<StandingItem>(itemColumns(), this);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("items"));
    list_->setModel(model_);
    setUpReadOnlyGrid(list_);
    list_->horizontalHeader()->setStretchLastSection(false);
    list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The key obeys the same limits as the Delete button. delete_ is created further down, which
    // works because the lambda reads it only when the key is pressed.
    setGridKeys(list_, {.remove = [this] {
                    if (delete_->isVisible() && delete_->isEnabled())
                        form_.run([this] { remove(); });
                }});

    auto* buttons = new QVBoxLayout;
    add_ = addButton(QStringLiteral("&Add"), "itemAdd");
    change_ = addButton(QStringLiteral("&Change"), "itemChange");
    save_ = addButton(QStringLiteral("&Save"), "itemSave");
    delete_ = addButton(QStringLiteral("De&lete"), "itemDelete");
    cancel_ = addButton(QStringLiteral("Cancel"), "itemCancel");
    getAll_ = addButton(QStringLiteral("Get All"), "itemGetAll");
    for (QPushButton* b : {add_, change_, save_, delete_, cancel_, getAll_})
        buttons->addWidget(b);
    buttons->addStretch();

    // Takes the four fields off the Billing page into this box. They remain the form's fields, so
    // the code below still reaches them by name through form_.
    group_ = debtor_layout::groupFields(form_, kBillingPage, QStringLiteral("Billed Items"),
                                        {"itemCode", "itemAmount", "itemCompint", "itemXarea"});
    group_->setObjectName(QStringLiteral("billedItems"));
    description_ = new QLabel(group_);
    description_->setObjectName(QStringLiteral("itemDescription"));
    // Row 1 lies between code and amount. The cast holds because groupFields, called without
    // columns, gives the box a form layout.
    static_cast<QFormLayout*>(group_->layout())
        ->insertRow(1, QStringLiteral("Description:"), description_);

    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(top);
    outer->addWidget(group_);

    // add, change and remove are wrapped in run here; getAll and saveItem call it themselves,
    // because they need to know whether it succeeded.
    connect(add_, &QPushButton::clicked, this, [this] { form_.run([this] { add(); }); });
    connect(change_, &QPushButton::clicked, this, [this] { form_.run([this] { change(); }); });
    connect(delete_, &QPushButton::clicked, this, [this] { form_.run([this] { remove(); }); });
    connect(getAll_, &QPushButton::clicked, this, [this] { getAll(); });
    connect(save_, &QPushButton::clicked, this, [this] { saveItem(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelItem(); });
    connect(list_, &QTableView::doubleClicked, this, [this] {
        if (change_->isVisible() && change_->isEnabled())
            form_.run([this] { change(); });
    });
    // Has to follow setModel, which gives the view its selection model.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showCurrent(); });
    // Every change of the marks re-enables the form's Save when none is left;
    // an item half entered still holds it back.
    connect(&form_.marker(), &FieldMarker::countChanged, this, [this] {
        if (editor_.itemState() != ItemEditState::None)
            form_.saveButton()->setEnabled(false);
    });

    form_.setCheck("itemCode", [this] { return checkCode(); });
    form_.setCheck("itemAmount", [this] { return checkAmount(); });
    updateButtons();
}

QPushButton* DebtorItemsPanel::addButton(const QString& text, const char* name) {
    return makeButton(this, text, name);
}

// Reloads the items and selects the record asked for, or else the fallback row, limited to the
// last one. After deleting the last of four items, row 3 becomes min(3, 2) = 2. An empty list
// gives -1 and no selection. If loading fails, the list is left empty.
void DebtorItemsPanel::refresh(qint64 current, int fallbackRow) {
    std::vector<StandingItem> items;
    form_.run([&] { items = editor_.items(); });
    model_->setRows(std::move(items));
    int row = model_->find([current](const StandingItem& i) { return i.record == current; });
    if (row < 0)
        row = std::min(fallbackRow, model_->rowCount() - 1);
    if (row >= 0)
        list_->setCurrentIndex(model_->index(row, 0));
    // Called outright, since an empty list selects no row and the selection signal cannot be
    // counted on to blank the fields.
    showCurrent();
    updateButtons();
}

// The pointer leads into the model's rows, so it must not be used after refresh has replaced them.
// Null means no current row.
const StandingItem* DebtorItemsPanel::currentItem() const {
    const int row = list_->currentIndex().row();
    return model_->hasRow(row) ? &model_->row(row) : nullptr;
}

void DebtorItemsPanel::showItem(const StandingItem& item) {
    form_.setText("itemCode", item.itemCode);
    description_->setText(item.itemName);
    form_.setMoney("itemAmount", item.amount);
    form_.setChecked("itemCompint", item.compint);
    form_.setChecked("itemXarea", item.xarea);
}

void DebtorItemsPanel::showCurrent() {
    // A change of the current row must not overwrite an entry in progress.
    if (editor_.itemState() != ItemEditState::None)
        return;
    const StandingItem* item = currentItem();
    if (item) {
        showItem(*item);
        return;
    }
    showItem(StandingItem{});
    // showItem writes the blank item's amount as money; clearing the text leaves the field empty.
    form_.setText("itemAmount", QString());
}

// Shows either Save and Cancel or the other four buttons, depending on the state, and enables each
// by the rules of standingItemButtons. The form's own Save needs both no item in progress and no
// marked field; in display mode it is left alone.
void DebtorItemsPanel::updateButtons() {
    const bool editing = editor_.itemState() != ItemEditState::None;
    const StandingItemButtons b =
        standingItemButtons(editor_.mode(), editor_.itemState(), currentItem() != nullptr);
    const std::pair<QPushButton*, bool> states[] = {{add_, b.add},       {change_, b.change},
                                                    {delete_, b.remove}, {getAll_, b.getAll},
                                                    {save_, b.save},     {cancel_, b.cancel}};
    for (const auto& [button, enabled] : states) {
        const bool itemButton = button == save_ || button == cancel_;
        button->setVisible(itemButton == editing);
        button->setEnabled(enabled);
    }
    group_->setEnabled(b.groupEnabled);
    list_->setEnabled(!editing);
    if (editor_.mode() != EditMode::Display)
        form_.saveButton()->setEnabled(!editing && form_.marker().count() == 0);
}

bool DebtorItemsPanel::allowed(ItemAction action) const {
    return form_.context().allowed(standingItemModule(action));
}

void DebtorItemsPanel::add() {
    if (!allowed(ItemAction::Add))
        return;
    beginEditing(ItemEditState::Adding, newStandingItem(editor_.itemOwner()));
}

void DebtorItemsPanel::change() {
    const StandingItem* item = currentItem();
    // Only an item with a positive record number can be changed; remove has the same condition.
    if (!item || item->record <= 0 || !allowed(ItemAction::Change))
        return;
    beginEditing(ItemEditState::Changing, *item);
}

void DebtorItemsPanel::remove() {
    const StandingItem* item = currentItem();
    if (!item || item->record <= 0 || !allowed(ItemAction::Delete))
        return;
    // Copied now, because refresh replaces the rows that item points into.
    const qint64 record = item->record;
    const int row = list_->currentIndex().row();
    if (!form_.context().messages.confirm(master_msg::kDeleteItemQuestion,
                                          master_msg::kConfirmTitle))
        return;
    {
        Hourglass busy;
        StandingItemStore(db_).remove(record);
    }
    // Record 0 stands for no particular item, so the old row number decides and the selection
    // moves to the item that followed the deleted one.
    refresh(0, row);
}

void DebtorItemsPanel::getAll() {
    bool permitted = false;
    // Stops both when the access check fails with an error and when it answers no.
    if (!form_.run([&] { permitted = allowed(ItemAction::GetAll); }) || !permitted)
        return;
    int added = 0;
    bool done = false;
    {
        Hourglass busy;
        done = form_.run([&] { added = StandingItemStore(db_).getAll(editor_.itemOwner()); });
    }
    // Noted before the reload so that the selection stays on the same item. The list is reloaded
    // even after a failure.
    const qint64 current = currentItem() ? currentItem()->record : 0;
    refresh(current);
    // A failed retrieval has said why; it is no completion.
    if (done)
        form_.context().messages.information(getAllMessage(added));
}

// Works on its own copy of the item, so nothing in the list changes before a save. The state is
// set before updateButtons, which reads it.
void DebtorItemsPanel::beginEditing(ItemEditState state, StandingItem item) {
    editing_ = std::move(item);
    editor_.setItemState(state);
    showItem(editing_);
    updateButtons();
    form_.moveFocus(form_.widget("itemCode"));
}

void DebtorItemsPanel::endEditing() {
    // Reset before the marks are cleared: clearing them signals a change of count, and the handler
    // would hold back the form's Save if the state still said editing.
    editor_.setItemState(ItemEditState::None);
    form_.marker().clear(form_.widget("itemCode"));
    form_.marker().clear(form_.widget("itemAmount"));
    updateButtons();
}

void DebtorItemsPanel::saveItem() {
    // The marks may be stale or missing when a field was never left.
    const bool codeRight = form_.checkField("itemCode");
    // Both checks run before either result is tested, so both fields get their marks; the focus
    // then goes to the code first if it is wrong.
    const bool amountRight = form_.checkField("itemAmount");
    if (!codeRight || !amountRight) {
        form_.moveFocus(form_.widget(codeRight ? "itemAmount" : "itemCode"));
        return;
    }
    // The amount is missing here because checkAmount has already put it into editing_.
    editing_.itemCode = form_.text("itemCode");
    editing_.compint = form_.checked("itemCompint");
    editing_.xarea = form_.checked("itemXarea");
    qint64 saved = 0;
    // After a failed save the panel stays in editing with the entry intact, so the operator can
    // try again or cancel.
    if (!form_.run([&] { saved = StandingItemStore(db_).save(editing_); }))
        return;
    // Comes before refresh, since showCurrent does nothing while an item is being edited.
    endEditing();
    refresh(saved);
    form_.moveFocus(list_);
}

// editing_ is simply left behind; once the state is None, showCurrent puts the selected item's
// values back in the fields.
void DebtorItemsPanel::cancelItem() {
    endEditing();
    showCurrent();
    form_.moveFocus(list_);
}

// Outside editing the field only mirrors the list, so there is nothing to refuse. During editing
// the description is updated before the verdict, even for a code that is turned down.
QString DebtorItemsPanel::checkCode() {
    if (editor_.itemState() == ItemEditState::None)
        return {};
    const QString code = form_.text("itemCode");
    description_->setText(standingItemDescription(db_, code));
    return standingItemCodeProblem(db_, editor_.itemOwner(), code, editor_.itemState(),
                                   editing_.record);
}

// Writes an accepted amount straight into editing_ and shows it again in money format; a refused
// entry stays as typed.
QString DebtorItemsPanel::checkAmount() {
    if (editor_.itemState() == ItemEditState::None)
        return {};
    const QString problem = enterStandingItemAmount(editing_, form_.text("itemAmount"));
    if (problem.isEmpty())
        form_.setMoney("itemAmount", editing_.amount);
    return problem;
}
