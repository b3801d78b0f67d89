/*
 * Exercises the numbering of bills, receipts, credit notes and debit notes, whose prefix, suffix,
 * next number and padding sit in prefer. Drawing a number reads the counter, passes over numbers
 * that documents of that kind already carry, and moves the counter on. The draw takes part in the
 * caller's transaction, so a rollback gives the number back and an open transaction keeps other
 * connections waiting. Further tests cover numbers for waiting bills and settings whose result
 * would be too long.
 */
#include "DataDirFixture.h"

#include "data/DbError.h"
#include "data/Numbering.h"
#include "data/PreferencesStore.h"
#include "data/Refusal.h"
#include "data/StoreLocation.h"
#include "data/Transaction.h"
#include "processes/NumberAssignment.h"

#include <type_traits>

namespace {

class NumberingTest : public DataDirFixture {
  protected:
    // The key becomes part of the column names, with every %1 replaced by the same text, while the
    // values are bound. There is no WHERE, because prefer is used as a single row.
    void configure(const QString& key, const QString& prefix, const QString& suffix, qint64 next,
                   qint64 pad) {
        db().execute(QStringLiteral("UPDATE prefer SET %1prefix=:prefix, %1suffix=:suffix, "
                                    "%1nextno=:next, %1lpad=:pad")
                         .arg(key),
                     {{":prefix", prefix}, {":suffix", suffix}, {":next", next}, {":pad", pad}});
    }

    // The number the next draw will try first, not the last one given.
    qint64 counter(const QString& key) {
        return integer(QStringLiteral("SELECT %1nextno FROM prefer").arg(key));
    }
};

TEST_F(NumberingTest, BuildsTheNumberAndAdvancesTheCounter) {
    struct Case {
        DocumentKind kind;
        const char* key;
        const char* prefix;
        const char* suffix;
        qint64 next;
        qint64 pad;
        const char* number;
        qint64 counterAfter;
    };
    // A next number below 1 counts as 1, so both 0 and -4 leave the counter at 2. Padding is a
    // minimum width: 123 with a pad of 2 keeps its three digits, and -1 adds nothing. Spaces
    // around the prefix are trimmed but those of the suffix stay, giving "DN7 /X ".
    const std::vector<Case> cases = {
        {DocumentKind::Bill, "bill", "BL", "", 1, 5, "BL00001", 2},
        {DocumentKind::Receipt, "rct", "RT", "/24", 0, 3, "RT001/24", 2},
        {DocumentKind::CreditNote, "cn", "CN", "", 123, 2, "CN123", 124},
        {DocumentKind::DebitNote, "dn", "  DN ", " /X ", 7, 0, "DN7 /X ", 8},
        {DocumentKind::Bill, "bill", "", "", -4, -1, "1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString key = QString::fromLatin1(c.key);
        configure(key, QString::fromLatin1(c.prefix), QString::fromLatin1(c.suffix), c.next, c.pad);
        EXPECT_EQ(nextDocumentNumber(db(), c.kind).toStdString(), c.number);
        EXPECT_EQ(counter(key), c.counterAfter);
    }
}

TEST_F(NumberingTest, EachKeyCountsOnItsOwn) {
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Bill).toStdString(), "BL00001");
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Bill).toStdString(), "BL00002");
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::DebitNote).toStdString(), "DN00001");
    EXPECT_EQ(counter("bill"), 3);
    EXPECT_EQ(counter("rct"), 1);
    EXPECT_EQ(counter("cn"), 1);
    EXPECT_EQ(counter("ac"), 1);
}

// A kind is an enum, so a misspelt or pasted key cannot reach the counters.
static_assert(!std::is_invocable_v<decltype(&nextDocumentNumber), Database&, QString>);
static_assert(!std::is_invocable_v<decltype(&nextDocumentNumber), Database&, const char*>);

TEST_F(NumberingTest, AnUnsavedDocumentGivesItsNumberBack) {
    {
        // This transaction ends without a commit. Inside it the counter already shows 2; after the
        // block it is back at 1, and the same number can be drawn again.
        Transaction save(db());
        EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Receipt).toStdString(), "RT00001");
        EXPECT_EQ(counter("rct"), 2);
    }
    EXPECT_EQ(counter("rct"), 1);
    {
        Transaction save(db());
        EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Receipt).toStdString(), "RT00001");
        save.commit();
    }
    EXPECT_EQ(counter("rct"), 2);
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Receipt).toStdString(), "RT00002");
}

TEST_F(NumberingTest, ADrawnNumberSkipsTheNumbersDocumentsAlreadyHave) {
    const qint64 debtor = addDebtor(addClient("OWN"), "D1", "Tenant");
    for (const char* typed : {"BL00002", "BL00003", "BL00005"})
        addDocument("bill", debtor, QString::fromLatin1(typed), {});
    addDocument("dn", debtor, "BL00001", {});  // another table's number is no obstacle

    // With 2, 3 and 5 taken, the first draw gives 1 and the second passes over 2 and 3 to give 4.
    // The counter then stands at 5, although that number is taken: it is skipped at the next draw,
    // not in advance. The batch of two thus starts at 6 and leaves 8.
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Bill).toStdString(), "BL00001");
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Bill).toStdString(), "BL00004");
    EXPECT_EQ(counter("bill"), 5);
    const std::vector<QString> batch = nextDocumentNumbers(db(), DocumentKind::Bill, 2);
    EXPECT_EQ(batch, (std::vector<QString>{"BL00006", "BL00007"}));
    EXPECT_EQ(counter("bill"), 8);
}

// The first look-up asks for the one number wanted, the next ones look ahead
// in batches: a run of numbers typed by hand is skipped whatever its length.
TEST_F(NumberingTest, ASingleDrawSkipsARunOfTypedNumbersOfAnyLength) {
    const qint64 debtor = addDebtor(addClient("OWN"), "D1", "Tenant");
    for (const int typed : {0, 1, 7, 8, 9, 45}) {
        SCOPED_TRACE(typed);
        // The cases share one database, so the receipts of the last one are removed and the
        // counter set back to 1.
        db().execute(QStringLiteral("DELETE FROM rct"));
        configure("rct", "RT", "", 1, 5);
        for (int i = 1; i <= typed; ++i)
            addDocument("rct", debtor, formatDocumentNumber({"RT", "", 0, 5}, i), {});
        EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Receipt),
                  formatDocumentNumber({"RT", "", 0, 5}, typed + 1));
        // One past the number given: with 45 typed receipts the draw gives 46 and the counter
        // stands at 47.
        EXPECT_EQ(counter("rct"), typed + 2);
    }
}

TEST_F(NumberingTest, AssignmentNeverGivesANumberABillWasTypedWith) {
    const qint64 debtor = addDebtor(addClient("OWN"), "D1", "Tenant");
    const qint64 rent = account("RENT");
    // The counter starts just before the typed number, so the run has to step over it: 9 goes to
    // the bill of 2000, 10 is skipped, 11 goes to the bill of 3000.
    configure("bill", "BL", "", 9, 5);
    addDocument("bill", debtor, "BL00010", {{1, "Typed", 1000, rent}}, 1000);
    // A question mark in place of the number marks a bill that waits for one.
    addDocument("bill", debtor, "?", {{1, "Run", 2000, rent}}, 2000);
    addDocument("bill", debtor, "?", {{1, "Run", 3000, rent}}, 3000);
    addDocument("bill", debtor, "?", {}, 0);  // without lines: keeps waiting, draws nothing

    EXPECT_EQ(NumberAssignment(db()).run(DocumentKind::Bill).assigned, 2);
    EXPECT_EQ(integer("SELECT count(*) FROM bill WHERE ref='BL00009' AND amt=2000"), 1);
    EXPECT_EQ(integer("SELECT count(*) FROM bill WHERE ref='BL00011' AND amt=3000"), 1);
    // One bill keeps its question mark, which is no repetition; two left waiting would be counted
    // here.
    EXPECT_EQ(integer("SELECT count(*) FROM (SELECT ref FROM bill GROUP BY ref "
                      "HAVING count(*)>1) AS repeated"),
              0);
    EXPECT_EQ(counter("bill"), 12);
}

TEST_F(NumberingTest, ANumberLongerThanADocumentNumberIsRefusedNotCut) {
    struct Case {
        const char* prefix;
        const char* suffix;
        int next;
        int pad;
        bool fits;
    };
    // The limit shows in the lengths: RECEIPT-NO has 10 characters, so 5 digits make 15 and fit,
    // while 9 digits make 19. Without padding, 123456 makes 16 and is refused. The trimmed RT with
    // 8 digits and /2024 comes to 15, but the trailing space in the last suffix counts and makes
    // it 16.
    const std::vector<Case> cases = {
        {"RECEIPT-NO", "", 1, 9, false},      {"RECEIPT-NO", "", 1, 5, true},
        {"RECEIPT-NO", "", 123456, 0, false}, {"  RT  ", "/2024", 1, 8, true},
        {"RT", "/2024 ", 1, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "|" + c.suffix);
        const NumberingParams params{QString::fromLatin1(c.prefix), QString::fromLatin1(c.suffix),
                                     c.next, c.pad};
        EXPECT_EQ(numberingProblem(params).isEmpty(), c.fits);
        configure("rct", params.prefix, params.suffix, c.next, c.pad);
        if (c.fits) {
            EXPECT_LE(nextDocumentNumber(db(), DocumentKind::Receipt).size(), kDocumentNumberWidth);
        } else {
            // A refused draw throws and must leave the counter where it was.
            EXPECT_THROW(nextDocumentNumber(db(), DocumentKind::Receipt), Refusal);
            EXPECT_EQ(counter("rct"), c.next);
        }
    }
}

TEST_F(NumberingTest, PreferencesRefuseANumberingThatCannotBeStored) {
    PreferencesStore store(db());
    const Preferences before = store.load();
    Preferences after = before;
    // Ten characters and nine digits are too long, so save refuses and the stored prefix stays RT.
    after.numberingOf(NumberedKind::Receipt) = {"RECEIPT-NO", "", 1, 9};
    EXPECT_THROW(store.save(before, after), Refusal);
    EXPECT_EQ(text("SELECT rctprefix FROM prefer"), "RT");

    // Five digits bring the same setting to 15 characters. The failed save changed nothing, so
    // before still describes what is stored.
    after.numberingOf(NumberedKind::Receipt).leftPad = 5;
    store.save(before, after);
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Receipt).toStdString(), "RECEIPT-NO00001");
}

// A workstation that waits on another's counter longer than it may is told
// the store is locked, as the embedded store tells it, whichever statement
// the wait ends in.
TEST_F(NumberingTest, WaitingTooLongOnAnotherWorkstationsCounterSaysTheDatabaseIsLocked) {
    if (db().engine() != Database::Engine::Server)
        GTEST_SKIP() << "the embedded store waits on its file lock as the transaction begins";
    // A second connection to the same store plays the other workstation.
    const std::unique_ptr<Database> other =
        store_location::open(session().state().dataDirectory, session().state().server);
    // Makes the server end a lock wait after 200 ms, so the test does not hang on the open
    // transaction below.
    other->execute(QStringLiteral("SET lock_timeout = '200ms'"));
    // Stays open on purpose: having drawn a number, it holds the counter until its commit.
    Transaction first(db());
    nextDocumentNumber(db(), DocumentKind::Receipt);
    QString refusal;
    try {
        // Declared inside the try so that the exception ends this transaction as well; the other
        // connection can then begin a new one.
        Transaction second(*other);
        nextDocumentNumber(*other, DocumentKind::Receipt);
    } catch (const DbError& e) {
        refusal = e.message();
    }
    EXPECT_TRUE(refusal.contains(QStringLiteral("database is locked"))) << refusal.toStdString();
    // Releases the counter, after which the same connection that was refused draws its number.
    first.commit();
    Transaction again(*other);
    EXPECT_FALSE(nextDocumentNumber(*other, DocumentKind::Receipt).isEmpty());
}

}  // namespace
