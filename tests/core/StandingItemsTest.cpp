/*
 * Standing items are stored under an owner, which is the debtor's record or, while the debtor is
 * still being added, a provisional number. The tests follow items from there: saving the debtor
 * moves them to the new record, cancelling deletes them, and a failed save leaves them where they
 * are. The rest covers filling in the missing bill items, the checks on code and amount, and which
 * buttons and modules go with each editing state.
 */
#include "DataDirFixture.h"

#include "masters/DebtorStore.h"
#include "masters/StandingItems.h"

namespace {

using namespace master_msg;

// Stands in for the record of a debtor that has not been saved, so items can be entered before the
// debtor exists.
constexpr qint64 kProvisional = -4242;

class StandingItemsTest : public DataDirFixture {
  protected:
    void SetUp() override {
        DataDirFixture::SetUp();
        if (HasFatalFailure())
            return;
        client_ = addClient(QStringLiteral("OWN"));
    }

    // Goes through the store and not through SQL. The item is returned after the save, because the
    // code checks need its record. Amounts are in cents: 150000 is 1500.00.
    StandingItem item(qint64 owner, const QString& code, qint64 cents) {
        StandingItem i = newStandingItem(owner);
        i.itemCode = code;
        i.amount = Money::fromCents(cents);
        StandingItemStore(db()).save(i);
        return i;
    }

    DebtorRow debtor(const QString& code) {
        DebtorRow row = newDebtorRow(QStringLiteral("OWN"));
        row.code = code;
        return row;
    }

    qint64 itemsOf(qint64 owner) { return StandingItemStore(db()).count(owner); }

    qint64 client_ = 0;
};

TEST_F(StandingItemsTest, ItemsOfAnAddedDebtorMoveToItsRecordOnSave) {
    const qint64 owner = standingItemOwner(EditMode::Add, 0, kProvisional);
    EXPECT_EQ(owner, kProvisional);
    item(owner, QStringLiteral("RENT"), 150000);
    item(owner, QStringLiteral("SERV"), 20000);
    DebtorRow row = debtor(QStringLiteral("D1"));
    // The owner is handed over with the row, so that one call stores the debtor and moves its
    // items. Afterwards the provisional owner has none and the new record has both.
    const qint64 record = DebtorStore(db()).save(EditMode::Add, row, owner);
    // The row was given only the client's code; the save fills in the client's record.
    EXPECT_EQ(row.clrecno, client_);
    EXPECT_EQ(itemsOf(kProvisional), 0);
    const std::vector<StandingItem> items = StandingItemStore(db()).list(record);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemCode, QStringLiteral("RENT"));
    EXPECT_EQ(items[0].itemName, QStringLiteral("Rental Charge"));
    EXPECT_EQ(items[0].amount, Money::fromCents(150000));
    // Once the debtor exists its own record is the owner, and the provisional number is ignored.
    EXPECT_EQ(standingItemOwner(EditMode::Change, record, kProvisional), record);
}

TEST_F(StandingItemsTest, CancellingAnAddedDebtorDiscardsItsItemsOnly) {
    const qint64 kept = addDebtor(client_, QStringLiteral("D0"), QStringLiteral("Kept"));
    item(kept, QStringLiteral("RENT"), 100);
    item(kProvisional, QStringLiteral("RENT"), 100);
    // Leaving a debtor that was being changed must not cost it the items it already has, so
    // discard deletes nothing in this mode.
    DebtorStore(db()).discard(EditMode::Change, kept);
    EXPECT_EQ(itemsOf(kept), 1);
    DebtorStore(db()).discard(EditMode::Add, kProvisional);
    EXPECT_EQ(itemsOf(kProvisional), 0);
    EXPECT_EQ(itemsOf(kept), 1);
}

TEST_F(StandingItemsTest, ARefusedDebtorSaveMovesNoItems) {
    item(kProvisional, QStringLiteral("RENT"), 100);
    DebtorRow row = debtor(QStringLiteral("D1"));
    // No client has this code, so the save fails. The items must stay under the provisional owner,
    // or a second try after correcting the code would lose them.
    row.clientCode = QStringLiteral("GONE");
    EXPECT_ANY_THROW(DebtorStore(db()).save(EditMode::Add, row, kProvisional));
    EXPECT_EQ(itemsOf(kProvisional), 1);
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM ardata")), 0);
}

TEST_F(StandingItemsTest, GetAllAddsEveryMissingBillItemOnce) {
    const qint64 billItems = integer(QStringLiteral("SELECT count(*) FROM billitem"));
    // The counts below rest on this: 8 bill items less the RENT already entered gives 7 added, and
    // a second call finds 0 missing.
    ASSERT_EQ(billItems, 8);
    // Sets both flags to known values, so that the check below can tell that they were copied from
    // the bill item.
    db().execute(QStringLiteral("UPDATE billitem SET xarea=1, compint=0 WHERE code='SERV'"));
    item(kProvisional, QStringLiteral("RENT"), 99900);
    StandingItemStore store(db());
    EXPECT_EQ(store.getAll(kProvisional), 7);
    EXPECT_EQ(store.getAll(kProvisional), 0);
    EXPECT_EQ(itemsOf(kProvisional), 8);
    // The three values are joined to one text: amount 0, compint 0 and xarea 1 give "001".
    EXPECT_EQ(
        text(QStringLiteral(
            "SELECT CAST(a.amt AS TEXT) || a.compint || a.xarea FROM artobill a JOIN billitem b ON "
            "b.record=a.bitemrecno WHERE b.code='SERV'")),
        "001");
    // The item entered by hand keeps its 99900, so getAll adds beside existing items and does not
    // reset them.
    EXPECT_EQ(integer(QStringLiteral(
                  "SELECT a.amt FROM artobill a JOIN billitem b ON b.record=a.bitemrecno "
                  "WHERE b.code='RENT'")),
              99900);
    EXPECT_EQ(getAllMessage(0), QStringLiteral("Retrieval process completed. 0 records added."));
    EXPECT_EQ(getAllMessage(1), QStringLiteral("Retrieval process completed. 1 record added."));
    EXPECT_EQ(getAllMessage(7), QStringLiteral("Retrieval process completed. 7 records added."));
}

TEST_F(StandingItemsTest, ItemCodeChecks) {
    const StandingItem rent = item(kProvisional, QStringLiteral("RENT"), 100);
    struct Case {
        const char* code;
        ItemEditState state;
        qint64 editing;
        QString message;
    };
    // RENT is a duplicate when added again, but not when the item being changed is the one that
    // holds it. With record + 100 the edit concerns another item, so the same code clashes.
    const std::vector<Case> cases = {
        {"RENT", ItemEditState::Adding, 0, kDuplicateCode},
        {"RENT", ItemEditState::Changing, rent.record, QString()},
        {"RENT", ItemEditState::Changing, rent.record + 100, kDuplicateCode},
        {"SERV", ItemEditState::Adding, 0, QString()},
        {"NOPE", ItemEditState::Adding, 0, kCodeNotValid},
        {"", ItemEditState::Adding, 0, kFieldBlank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(
            standingItemCodeProblem(db(), kProvisional, QLatin1String(c.code), c.state, c.editing),
            c.message);
    }
    // Duplicates are looked for within one owner: -4243 has no items, so RENT is free there.
    EXPECT_EQ(standingItemCodeProblem(db(), kProvisional - 1, QStringLiteral("RENT"),
                                      ItemEditState::Adding, 0),
              QString());
    EXPECT_EQ(standingItemDescription(db(), QStringLiteral("NOPE")), kInvalidCode);
    StandingItem typed = newStandingItem(kProvisional);
    // A negative amount gives a message, an empty entry none, and the amount is zero after both.
    EXPECT_EQ(enterStandingItemAmount(typed, QStringLiteral("-1")), kNegative);
    EXPECT_EQ(enterStandingItemAmount(typed, QString()), QString());
    EXPECT_EQ(typed.amount, Money());
}

TEST_F(StandingItemsTest, TheBillingPageKeepsAHalfEnteredItemAndDisplayModeWritesNothing) {
    EXPECT_EQ(standingItemModule(ItemAction::Add), 2000025);
    EXPECT_EQ(standingItemModule(ItemAction::Change), 2000030);
    EXPECT_EQ(standingItemModule(ItemAction::Delete), 2000035);
    // Fetching all items adds rows, and it goes by the same module number as Add.
    EXPECT_EQ(standingItemModule(ItemAction::GetAll), 2000025);
    EXPECT_EQ(billingPageLeaveProblem(ItemEditState::None), QString());
    EXPECT_EQ(billingPageLeaveProblem(ItemEditState::Adding), kItemHalfEntered);
    EXPECT_EQ(billingPageLeaveProblem(ItemEditState::Changing), kItemHalfEntered);

    const StandingItemButtons display =
        standingItemButtons(EditMode::Display, ItemEditState::None, true);
    // Joined with "or", so a single enabled button fails the check, even though the last argument
    // is true here.
    EXPECT_FALSE(display.add || display.change || display.remove || display.getAll || display.save);
    const StandingItemButtons idle =
        standingItemButtons(EditMode::Change, ItemEditState::None, false);
    EXPECT_TRUE(idle.add && idle.getAll);
    EXPECT_FALSE(idle.change || idle.remove || idle.save || idle.groupEnabled);
    // While an item is half entered only finishing or cancelling it is open; add and getAll stay
    // off until then.
    const StandingItemButtons editing =
        standingItemButtons(EditMode::Add, ItemEditState::Adding, true);
    EXPECT_TRUE(editing.save && editing.cancel && editing.groupEnabled);
    EXPECT_FALSE(editing.add || editing.getAll);
}

}  // namespace
