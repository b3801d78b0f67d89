/*
 * Tests the debtor form together with its panel of standing bill items. Items added before the
 * debtor has been saved are written at once under a negative owner number, so Save must hand them
 * to the new debtor and Cancel must remove them, without touching those of another open form. The
 * other tests cover the defaults taken from the client, the Get All button, display mode with its
 * navigation, and the rule that a half-entered item holds the operator on the billing page.
 */
#include "data/ModuleCodes.h"
#include "masters/ClientStore.h"
#include "masters/DebtorStore.h"
#include "masters/MasterMessages.h"
#include "masters/StandingItems.h"
#include "masters/ui/DebtorFields.h"
#include "masters/ui/DebtorForm.h"
#include "masters/ui/DebtorItemsPanel.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"
#include "ui/FieldMarker.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

using form_test::field;
using namespace master_msg;

class DebtorFormTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A new debtor starts with this client, AAA. The second client has values of its own in
        // every defaulted field, so a change of client can be seen on the form.
        ClientRow first;
        first.code = QStringLiteral("AAA");
        first.name = QStringLiteral("First Estates");
        first.crlimit = 700;
        firstClient_ = ClientStore(db()).insert(first);
        ClientRow owner;
        owner.code = QStringLiteral("OWN");
        owner.name = QStringLiteral("Owner Estates");
        owner.propname = QStringLiteral("Tower One");
        owner.crlimit = 5000;
        owner.terms = 30;
        owner.whenint = 24;
        owner.stopbill = true;
        ownClient_ = ClientStore(db()).insert(owner);
    }

    DebtorForm& open(EditMode mode, qint64 record = 0, std::vector<qint64> list = {}) {
        // The new form is built before the one it replaces is destroyed. A test that needs two
        // forms at once must move the first out of form_ beforehand.
        form_ = std::make_unique<DebtorForm>(context(), mode, record);
        // The records listed here are those the navigator walks through, in this order.
        form_->setNavigation(std::move(list));
        form_test::showForm(form_.get());
        return *form_;
    }
    // Fields on other pages are reached as the operator reaches them.
    void retype(const char* name, const QString& text) {
        form_->moveFocus(form_->widget(name));
        form_test::retype(form_->widget(name), text);
    }
    void click(const char* name) {
        QTest::mouseClick(field<QPushButton>(form_.get(), name), Qt::LeftButton);
    }
    void showBilling() { field<QTabWidget>(form_.get(), "pages")->setCurrentIndex(kBillingPage); }
    // Enters one item from start to finish. Save is pressed whether or not the item was accepted,
    // so callers check the count afterwards.
    void addItem(const QString& code, const QString& amount) {
        showBilling();
        click("itemAdd");
        retype("itemCode", code);
        retype("itemAmount", amount);
        click("itemSave");
    }
    QString shown(const char* name) const { return form_->text(name); }
    QString label(const char* name) const { return field<QLabel>(form_.get(), name)->text(); }
    int page() const { return field<QTabWidget>(form_.get(), "pages")->currentIndex(); }
    // Counts the items stored for one debtor, by its record number.
    int itemsOf(qint64 owner) { return StandingItemStore(db()).count(owner); }
    // Items waiting for a debtor that is not saved yet, of any opening.
    int pendingItems() {
        return db()
            .scalar(QStringLiteral("SELECT count(*) FROM artobill WHERE arprecno<0"))
            .toInt();
    }
    qint64 addDebtor(const QString& code, qint64 client) {
        DebtorRow row = newDebtorRow();
        row.code = code;
        row.name = code + QStringLiteral(" Tenant");
        row.clrecno = client;
        return DebtorStore(db()).insert(row);
    }

    qint64 firstClient_ = 0;
    qint64 ownClient_ = 0;
    // Holds the form that the helpers act on, so swapping it changes the target of every later
    // click and retype.
    std::unique_ptr<DebtorForm> form_;
};

TEST_F(DebtorFormTest, TwoDebtorsAddedInOneOpeningGetTheirClientsDefaultsOnLeavingTheClientCode) {
    open(EditMode::Add);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Debtor's Data (Count: 1)"));
    EXPECT_EQ(shown("client"), QStringLiteral("AAA"));
    EXPECT_EQ(label("clientName"), QStringLiteral("First Estates"));
    // The defaults of the starting client are filled in on opening, without its code having been
    // left.
    EXPECT_EQ(shown("crlimit"), QStringLiteral("700"));

    retype("code", QStringLiteral("D1"));
    retype("name", QStringLiteral("First Tenant"));
    retype("client", QStringLiteral("OWN"));
    EXPECT_EQ(label("clientName"), QStringLiteral("Owner Estates"));
    EXPECT_EQ(shown("crlimit"), QStringLiteral("5000"));
    EXPECT_EQ(shown("location"), QStringLiteral("Tower One"));
    EXPECT_EQ(shown("whenint"), QStringLiteral("24"));
    EXPECT_TRUE(form_->checked("stopbill"));
    // Typed after the client: Save keeps it.
    retype("terms", QStringLiteral("45"));
    click("save");
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Debtor's Data (Count: 2)"));

    // The next debtor keeps the client; its defaults wait for the client code to be left.
    EXPECT_EQ(shown("client"), QStringLiteral("OWN"));
    EXPECT_EQ(label("clientName"), QStringLiteral("Owner Estates"));
    EXPECT_EQ(shown("code"), kChangeMe.left(10));  // as wide as the code
    EXPECT_EQ(shown("crlimit"), QStringLiteral("0"));
    retype("code", QStringLiteral("D2"));
    // Typing the same code again still counts as leaving the field, so the defaults are loaded
    // although the client has not changed.
    retype("client", QStringLiteral("OWN"));
    EXPECT_EQ(shown("crlimit"), QStringLiteral("5000"));
    click("save");

    const std::vector<DebtorListRow> debtors = DebtorStore(db()).list();
    ASSERT_EQ(debtors.size(), 2u);
    const DebtorRow d1 = DebtorStore(db()).load(debtors[0].record).value();
    const DebtorRow d2 = DebtorStore(db()).load(debtors[1].record).value();
    EXPECT_EQ(d1.code, QStringLiteral("D1"));
    EXPECT_EQ(d1.clrecno, ownClient_);
    EXPECT_EQ(d1.crlimit, 5000);
    EXPECT_EQ(d1.terms, 45);
    EXPECT_TRUE(d1.stopbill);
    EXPECT_EQ(d2.code, QStringLiteral("D2"));
    // D2 has the client's 30 days; the 45 typed for D1 must not carry over.
    EXPECT_EQ(d2.terms, 30);
    EXPECT_EQ(form_->lastSaved(), d2.record);
}

TEST_F(DebtorFormTest, ItemsOfAnAddedDebtorMoveToItOnSaveAndAreDiscardedOnCancel) {
    open(EditMode::Add);
    retype("code", QStringLiteral("D1"));
    addItem(QStringLiteral("RENT"), QStringLiteral("1,500"));
    // The item is already in the table although D1 has not been saved.
    EXPECT_EQ(pendingItems(), 1);
    ASSERT_EQ(form_->items().list()->model()->rowCount(), 1);
    click("save");
    const qint64 d1 = form_->lastSaved();
    // Nothing may stay under the negative number after Save, or the next debtor would pick up the
    // items of this one.
    EXPECT_EQ(pendingItems(), 0);
    const std::vector<StandingItem> moved = StandingItemStore(db()).list(d1);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].itemCode, QStringLiteral("RENT"));
    // The typed 1,500 is whole currency units with a thousands comma, which makes 150000 cents.
    EXPECT_EQ(moved[0].amount, Money::fromCents(150000));
    // The form has moved on to the next debtor, so its list is empty even though D1 keeps the
    // item.
    EXPECT_EQ(form_->items().list()->model()->rowCount(), 0);

    // The next debtor's items start afresh under the provisional number.
    retype("code", QStringLiteral("D2"));
    addItem(QStringLiteral("RENT"), QStringLiteral("10"));
    click("itemAdd");
    retype("itemCode", QStringLiteral("RENT"));
    EXPECT_EQ(form_->marker().reason(form_->widget("itemCode")), kDuplicateCode);
    // The duplicate was refused, so this click must write nothing and the count stays at 1.
    click("itemSave");
    EXPECT_EQ(pendingItems(), 1);
    // The refused entry has to be cancelled before another item can be started.
    click("itemCancel");
    // An item without an amount is accepted.
    addItem(QStringLiteral("SERV"), QString());
    EXPECT_EQ(pendingItems(), 2);

    click("cancel");
    EXPECT_EQ(pendingItems(), 0);
    // Cancel discards the two waiting items but leaves the one that D1 received earlier.
    EXPECT_EQ(itemsOf(d1), 1);
    EXPECT_EQ(DebtorStore(db()).list().size(), 1u);
}

TEST_F(DebtorFormTest, CancelOnOneOpeningLeavesTheItemsOfAnotherOpening) {
    open(EditMode::Add);
    retype("code", QStringLiteral("D1"));
    addItem(QStringLiteral("RENT"), QStringLiteral("100"));
    // Taking the form out of form_ keeps it open while a second one is opened beside it.
    std::unique_ptr<DebtorForm> first = std::move(form_);
    open(EditMode::Add);
    addItem(QStringLiteral("SERV"), QStringLiteral("5"));
    // Both openings have an item waiting in the same table. They need different negative numbers,
    // or cancelling one would remove the items of the other.
    EXPECT_EQ(pendingItems(), 2);
    click("cancel");
    EXPECT_EQ(pendingItems(), 1);

    // The helpers now act on the first form again, and the cancelled one is destroyed by this
    // assignment.
    form_ = std::move(first);
    click("save");
    const std::vector<StandingItem> saved = StandingItemStore(db()).list(form_->lastSaved());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].itemCode, QStringLiteral("RENT"));
    EXPECT_EQ(pendingItems(), 0);
}

TEST_F(DebtorFormTest, GetAllAddsTheMissingItemsAndSaysHowMany) {
    const qint64 debtor = addDebtor(QStringLiteral("D1"), ownClient_);
    const int billItems = db().scalar(QStringLiteral("SELECT count(*) FROM billitem")).toInt();
    open(EditMode::Change, debtor);
    addItem(QStringLiteral("RENT"), QStringLiteral("100"));

    click("itemGetAll");
    EXPECT_EQ(messages().last(),
              QStringLiteral("Retrieval process completed. %1 records added.").arg(billItems - 1));
    EXPECT_EQ(itemsOf(debtor), billItems);
    click("itemGetAll");
    EXPECT_EQ(messages().last(), QStringLiteral("Retrieval process completed. 0 records added."));

    // Deleting one item leaves exactly one gap for Get All to fill, which also checks the singular
    // wording of the message.
    messages().answer(Answer::Yes);
    QTest::keyClick(form_->items().list(), Qt::Key_Delete);
    ASSERT_EQ(messages().questions.size(), 1);
    EXPECT_EQ(messages().questions[0], kDeleteItemQuestion);
    click("itemGetAll");
    EXPECT_EQ(messages().last(), QStringLiteral("Retrieval process completed. 1 record added."));

    // Without the right to add items Get All does nothing at all.
    const std::size_t said = messages().shown.size();
    context().checkAccess = [](qint64 code) { return code != module::kAddItemsToBill; };
    // With the table emptied behind the form, Get All would have every item to add, so a count of
    // 0 shows that the missing right stopped it.
    db().execute(QStringLiteral("DELETE FROM artobill"));
    click("itemGetAll");
    EXPECT_EQ(itemsOf(debtor), 0);
    EXPECT_EQ(messages().shown.size(), said);
}

TEST_F(DebtorFormTest, DisplayModeWritesNothingAndWalksTheBrowsersList) {
    const qint64 a = addDebtor(QStringLiteral("A1"), firstClient_);
    const qint64 b = addDebtor(QStringLiteral("B1"), ownClient_);
    // The second debtor alone has an item, so the list must go from no rows to one when the
    // navigator moves on.
    StandingItem item = newStandingItem(b);
    item.itemCode = QStringLiteral("RENT");
    StandingItemStore(db()).save(item);
    open(EditMode::Display, a, {a, b});
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Displaying Debtor's Data"));
    for (const char* button : {"itemAdd", "itemChange", "itemDelete", "itemGetAll"})
        EXPECT_FALSE(field<QPushButton>(form_.get(), button)->isEnabled()) << button;
    EXPECT_EQ(label("clientName"), QStringLiteral("First Estates"));
    EXPECT_EQ(form_->items().list()->model()->rowCount(), 0);

    auto buttons = field<QWidget>(form_.get(), "navigator")->findChildren<QToolButton*>();
    // Guards the index used below, which depends on the navigator having its four buttons.
    ASSERT_EQ(buttons.size(), 4);
    QTest::mouseClick(buttons[2], Qt::LeftButton);  // next
    EXPECT_EQ(shown("code"), QStringLiteral("B1"));
    EXPECT_EQ(shown("client"), QStringLiteral("OWN"));
    EXPECT_EQ(label("clientName"), QStringLiteral("Owner Estates"));
    EXPECT_EQ(form_->items().list()->model()->rowCount(), 1);
    // Moving to another record loads its items but must not enable the buttons that write.
    EXPECT_FALSE(field<QPushButton>(form_.get(), "itemGetAll")->isEnabled());
    form_->reject();
    // Closing the form in display mode must leave stored items alone, unlike cancelling an Add,
    // which discards the waiting ones.
    EXPECT_EQ(itemsOf(b), 1);
}

TEST_F(DebtorFormTest, TheBillingPageKeepsAHalfEnteredItemUntilItIsSavedOrCancelled) {
    open(EditMode::Add);
    showBilling();
    click("itemAdd");
    retype("itemCode", QStringLiteral("SERV"));
    // An item still being entered also blocks the saving of the debtor, so it cannot be lost or
    // left incomplete by Save.
    EXPECT_FALSE(field<QPushButton>(form_.get(), "save")->isEnabled());

    click("nextTab");
    EXPECT_EQ(page(), kBillingPage);
    EXPECT_EQ(messages().last(), kItemHalfEntered);
    // The last message may be read only when there is one, so an empty list ends the test here.
    ASSERT_FALSE(messages().shown.empty());
    EXPECT_EQ(messages().shown.back().kind, MessageKind::Warning);

    click("itemCancel");
    EXPECT_EQ(pendingItems(), 0);
    // Cancelling the item lifts both blocks: Save is enabled again, and the next page, interest,
    // can be reached.
    EXPECT_TRUE(field<QPushButton>(form_.get(), "save")->isEnabled());
    click("nextTab");
    EXPECT_EQ(page(), kInterestPage);
}

}  // namespace
