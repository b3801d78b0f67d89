/*
 * Drives the debtor and client editors as a form would: start, enter field by field, save or
 * close, and then reads the tables to see what was stored. Standing items are written as soon as
 * they are saved, under the editor's current owner number. For a new debtor that number is
 * negative until the debtor's save moves the items to its real record. Each test begins with the
 * client OWN, which the fixture inserts. The last test adds a second connection and a thread to
 * check that two simultaneous saves cannot both store the same code.
 */
#include "DataDirFixture.h"

#include "data/StoreLocation.h"
#include "data/Transaction.h"
#include "masters/AccountStore.h"
#include "masters/BillItemStore.h"
#include "masters/ClientEditor.h"
#include "masters/ClientStore.h"
#include "masters/DebtorEditor.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

class MasterEntryTest : public DataDirFixture {
  protected:
    // Negative, so it cannot be mistaken for the record of a stored debtor. Tests that pass it to
    // the editor can query for items left behind under it.
    static constexpr qint64 kProvisional = -77;

    void SetUp() override {
        DataDirFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the insert below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        ClientRow client;
        client.code = QStringLiteral("OWN");
        client.tel1 = QStringLiteral("555");
        // Differs from the 14 that a new debtor row shows, so a test can tell whether the client's
        // terms have been copied.
        client.terms = 30;
        client_ = ClientStore(db()).insert(client);
    }

    // Writes the item straight to the store, bypassing the editor. The owner is read on each call,
    // so an item added after a save belongs to the next debtor.
    void addItem(DebtorEditor& entry, const QString& code) {
        StandingItem item = newStandingItem(entry.itemOwner());
        item.itemCode = code;
        StandingItemStore(db()).save(item);
    }

    qint64 client_ = 0;
};

TEST_F(MasterEntryTest, TwoDebtorsAddedInOneOpeningKeepTheirOwnItems) {
    DebtorEditor entry(db(), EditMode::Add, kProvisional);
    entry.start(0, QStringLiteral("OWN"));
    EXPECT_EQ(entry.itemOwner(), kProvisional);
    // An empty string means that the value was accepted; otherwise enter returns the message to
    // show.
    EXPECT_EQ(entry.enter(kDebtorClientField, QStringLiteral("OWN")), QString());
    EXPECT_EQ(entry.enter(QStringLiteral("code"), QStringLiteral("D1")), QString());
    addItem(entry, QStringLiteral("RENT"));
    // An item still being edited blocks the debtor's save. The same entry goes through once the
    // state is back to None.
    entry.setItemState(ItemEditState::Adding);
    EXPECT_FALSE(entry.save().has_value());
    entry.setItemState(ItemEditState::None);
    const std::optional<qint64> first = entry.save();
    ASSERT_TRUE(first.has_value());

    // The second starts with the client of the first; its defaults arrive on
    // leaving the client code.
    EXPECT_EQ(entry.count(), 2);
    // After one save count() is already 2: it numbers the entry being keyed, not the debtors
    // stored.
    EXPECT_EQ(entry.row().clientCode, QStringLiteral("OWN"));
    EXPECT_EQ(entry.row().terms, 14);
    EXPECT_TRUE(entry.items().empty());
    entry.enter(kDebtorClientField, entry.row().clientCode);
    EXPECT_EQ(entry.row().terms, 30);
    entry.enter(QStringLiteral("code"), QStringLiteral("D2"));
    addItem(entry, QStringLiteral("SERV"));
    addItem(entry, QStringLiteral("PARK"));
    const std::optional<qint64> second = entry.save();
    ASSERT_TRUE(second.has_value());

    addItem(entry, QStringLiteral("RENT"));  // for a third debtor, then cancelled
    entry.close();
    // RENT has moved to the first record, SERV and PARK to the second, and closing deleted the
    // RENT meant for a third, so nothing remains under -77.
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM artobill WHERE arprecno=:r"),
                      {{":r", *first}}),
              1);
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM artobill WHERE arprecno=:r"),
                      {{":r", *second}}),
              2);
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM artobill WHERE arprecno=:r"),
                      {{":r", kProvisional}}),
              0);
}

TEST_F(MasterEntryTest, TwoOpeningsAtOnceKeepTheirOwnPendingItems) {
    // With no number passed in, each editor picks its own negative owner. The two must differ, or
    // closing one would delete the pending items of the other.
    DebtorEditor first(db(), EditMode::Add);
    DebtorEditor second(db(), EditMode::Add);
    first.start(0, QStringLiteral("OWN"));
    second.start(0, QStringLiteral("OWN"));
    EXPECT_LT(first.itemOwner(), 0);
    EXPECT_LT(second.itemOwner(), 0);
    EXPECT_NE(first.itemOwner(), second.itemOwner());
    addItem(first, QStringLiteral("RENT"));
    addItem(first, QStringLiteral("SERV"));
    addItem(second, QStringLiteral("PARK"));

    // Deletes PARK but leaves the two items of the first editor alone.
    second.close();
    EXPECT_EQ(first.items().size(), 2u);
    first.enter(kDebtorClientField, QStringLiteral("OWN"));
    first.enter(QStringLiteral("code"), QStringLiteral("D1"));
    const std::optional<qint64> saved = first.save();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(StandingItemStore(db()).count(*saved), 2);
    // No negative owner is left: one editor's items went to its saved record and the other's were
    // deleted.
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM artobill WHERE arprecno<0")), 0);

    // A later opening never finds what an earlier one left behind.
    DebtorEditor crashed(db(), EditMode::Add);
    // This editor is neither saved nor closed, so its item is still stored when the next one
    // opens.
    addItem(crashed, QStringLiteral("RENT"));
    DebtorEditor later(db(), EditMode::Add);
    later.start(0, QStringLiteral("OWN"));
    EXPECT_TRUE(later.items().empty());
}

TEST_F(MasterEntryTest, ChangingADebtorKeepsItsItemsUnderItsRecord) {
    const qint64 record = addDebtor(client_, QStringLiteral("D1"), QStringLiteral("One"));
    DebtorEditor entry(db(), EditMode::Change, kProvisional);
    ASSERT_TRUE(entry.start(record));
    // In Change mode the number passed in is not used, because the debtor already has a record to
    // own its items.
    EXPECT_EQ(entry.itemOwner(), record);
    addItem(entry, QStringLiteral("RENT"));
    entry.close();  // items are written on their own save, whatever becomes of the debtor
    EXPECT_EQ(StandingItemStore(db()).count(record), 1);
    // A debtor's own code does not count as a duplicate of itself.
    EXPECT_EQ(entry.enter(QStringLiteral("code"), QStringLiteral("D1")), QString());
    // No debtor has this record, so start returns false.
    EXPECT_FALSE(DebtorEditor(db(), EditMode::Change, kProvisional).start(record + 100));
}

TEST_F(MasterEntryTest, StopFlagQuestionAndItsAnswers) {
    const qint64 debtor = addDebtor(client_, QStringLiteral("D1"), QStringLiteral("One"));
    struct Case {
        const char* what;
        int stopBillClicks;
        bool stopInterestClicked;
        bool answerYes;
        const char* debtorFlags;  // stopbill, stopint after the answer
        bool asked;
    };
    // The question depends on a flag having been clicked, not on its final value. Two clicks on
    // stop bill turn it on and off again, yet the question is asked, and Yes then copies the
    // client's 0, giving "00".
    const std::vector<Case> cases = {
        {"no click", 0, false, true, "00", false},
        {"stop bill, No", 1, false, false, "00", true},
        {"stop bill, Yes", 1, false, true, "10", true},
        {"stop bill twice, Yes: the client's value again", 2, false, true, "00", true},
        {"stop interest only, Yes", 0, true, true, "01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs all flags at 0, since the case before may have left some set on the
        // client or the debtor.
        db().execute(QStringLiteral("UPDATE ardata SET stopbill=0, stopint=0"));
        db().execute(QStringLiteral("UPDATE client SET stopbill=0, stopint=0"));
        ClientEditor entry(db(), EditMode::Change);
        ASSERT_TRUE(entry.start(client_));
        // Clicks alternate between on and off, starting with on: one click leaves the flag set,
        // two leave it clear.
        for (int click = 0; click < c.stopBillClicks; ++click)
            entry.clickStopBill(click % 2 == 0);
        if (c.stopInterestClicked)
            entry.clickStopInterest(true);
        const std::optional<ClientEditor::Saved> saved = entry.save();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(!saved->question.isEmpty(), c.asked);
        // Saving changes the client alone; its debtors follow only through this call. That is why
        // "stop bill, No" still expects "00".
        if (c.answerYes)
            entry.copyStopFlags(*saved);
        // Joins the two flags into one text, stopbill first, so "10" means that billing is stopped
        // and interest is not.
        EXPECT_EQ(text(QStringLiteral(
                           "SELECT CAST(stopbill AS TEXT) || stopint FROM ardata WHERE record=:r"),
                       {{":r", debtor}}),
                  c.debtorFlags);
    }
}

TEST_F(MasterEntryTest, AddingClientsCountsAndRefusesAnInvalidOne) {
    ClientEditor entry(db(), EditMode::Add);
    entry.start();
    // The refused code stays in the row, so the save below fails with the same message until
    // another code is entered.
    EXPECT_EQ(entry.enter(QStringLiteral("code"), QStringLiteral("OWN")),
              master_msg::kDuplicateCode);
    std::vector<Problem> problems;
    EXPECT_FALSE(entry.save(&problems).has_value());
    // Must be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front().message, master_msg::kDuplicateCode);
    entry.enter(QStringLiteral("code"), QStringLiteral("NEW"));
    entry.enter(QStringLiteral("tel1"), QStringLiteral("555"));
    ASSERT_TRUE(entry.save().has_value());
    EXPECT_EQ(entry.count(), 2);
    // A successful save leaves the editor on a new row, whose code is the placeholder text.
    EXPECT_EQ(entry.row().code, master_msg::kChangeMe);
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM client")), 2);
}

// Each workstation checks its new code while it is still free, then both
// save: the second save must wait for the first and see its row.
TEST_F(MasterEntryTest, TwoWorkstationsSavingTheSameNewCodeStoreItOnce) {
    // Saves one new row with the code on the connection: empty when saved,
    // else the reason it was refused.
    using Save = std::function<QString(Database&)>;
    // Never returns an empty string for a missing reason, as that would be read as a successful
    // save.
    const auto firstProblem = [](const std::vector<Problem>& problems) {
        return problems.empty() ? QStringLiteral("no reason") : problems.front().message;
    };
    struct Case {
        const char* table;
        Save save;
    };
    // The two editors report a duplicate through their problem list, while the two stores throw.
    // Both ways end up as text, so one comparison serves all four tables.
    const std::vector<Case> cases = {
        {"client",
         [&](Database& db) {
             ClientEditor entry(db, EditMode::Add);
             entry.start();
             entry.enter("code", "SAME");
             entry.enter("tel1", "555");
             std::vector<Problem> problems;
             return entry.save(&problems) ? QString() : firstProblem(problems);
         }},
        {"ardata",
         [&](Database& db) {
             DebtorEditor entry(db, EditMode::Add, kProvisional);
             entry.start(0, "OWN");
             entry.enter(kDebtorClientField, "OWN");
             entry.enter("code", "SAME");
             std::vector<Problem> problems;
             return entry.save(&problems) ? QString() : firstProblem(problems);
         }},
        {"account",
         [](Database& db) {
             AccountRow row;
             row.code = "SAME";
             AccountStore(db).insert(row);
             return QString();
         }},
        {"billitem",
         [](Database& db) {
             BillItemRow row;
             row.code = "SAME";
             BillItemStore(db).insert(row);
             return QString();
         }},
    };
    // Opened on the same data directory as the session, so both connections see one database. The
    // test thread uses it only before the worker starts, never at the same time.
    const std::unique_ptr<Database> secondConnection =
        store_location::open(session().state().dataDirectory, session().state().server);
    Database& other = *secondConnection;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        ASSERT_TRUE(codeIsFree(db(), table, "SAME", EditMode::Add, 0));
        ASSERT_TRUE(codeIsFree(other, table, "SAME", EditMode::Add, 0));
        QString second;
        {
            // Held open past the first save, so the row is written but not yet committed when the
            // second save begins.
            Transaction first(db());
            EXPECT_EQ(c.save(db()), QString());
            std::thread workstation([&] {
                // An exception leaving a thread function ends the whole program, so it is caught
                // here and its text kept as the reason.
                try {
                    second = c.save(other);
                } catch (const std::exception& refused) {
                    second = QString::fromUtf8(refused.what());
                }
            });
            // Gives the worker time to reach its save while the first transaction is still open.
            // If it started later it would simply meet a committed row and the waiting would go
            // untested.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // The commit must come before the join: the worker may be waiting for this transaction
            // to end, and joining first would make each wait for the other.
            first.commit();
            workstation.join();
        }
        // Read after the join, so the worker has finished writing it.
        EXPECT_EQ(second, master_msg::kDuplicateCode);
        EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM %1 WHERE code='SAME'").arg(table)),
                  1);
    }
}

}  // namespace
