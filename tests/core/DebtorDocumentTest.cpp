/*
 * Runs debtor documents through saving, changing, deleting, validating and listing, and checks
 * both the answers given and the rows left in the database. The posting tests build a document in
 * memory, hand it to saveDocument, then compare the lines read back by loadDocument with the
 * entries in acledger and arledger. Refusal tests also count rows, to show that a refused save
 * left nothing behind. GoogleTest builds a new fixture object for each test, and the expected
 * numbers, such as a first bill BL00001 or a counter still at 1, rely on starting without
 * documents.
 */
#include "tests/core/DocumentFixture.h"

#include "data/Transaction.h"
#include "debtors/DocumentBrowser.h"
#include "debtors/DocumentRules.h"
#include "debtors/DocumentStore.h"

#include <functional>

namespace {

class DebtorDocumentTest : public DocumentFixture {
  protected:
    qint64 item(const QString& code) {
        return integer("SELECT record FROM billitem WHERE code=:c", {{":c", code}});
    }

    // Leaves the number as newDocument set it, so a save numbers the document itself unless a test
    // fills one in. The caller adds the lines, whose counted total has to equal control or the
    // save is refused. The "MAR" in ref2 is the text expected later on the debtor's side of the
    // postings.
    DebtorDocument document(DocumentKind kind, Money control) {
        DebtorDocument d = newDocument(kind, kProgramDate);
        d.header.debtor = debtor;
        d.header.date = QDate(2024, 3, 15);
        d.header.ref2 = "MAR";
        d.header.amount = control;
        return d;
    }

    // The line amounts as loadDocument reads them back.
    std::vector<qint64> storedAmounts(DocumentKind kind, qint64 record) {
        // Reads through loadDocument rather than the detail tables, so the load path is tested
        // too. The three lists are joined into one, so a line that came back in a list of the
        // wrong kind would also upset the comparison.
        const DebtorDocument d = loadDocument(db(), kind, record);
        std::vector<qint64> amounts;
        for (const ChargeLine& l : d.charges)
            amounts.push_back(l.amount.cents());
        for (const SettlementLine& l : d.settlements)
            amounts.push_back(l.amount.cents());
        for (const InterestLine& l : d.interest)
            amounts.push_back(l.amount.cents());
        return amounts;
    }
};

// One save and what it must leave behind: lines fills in the document, control is the header
// amount in cents, and the three vectors hold the expected line amounts, account entries and
// debtor entries. AcRow amounts run debit first, then credit; an ArRow amount is positive for a
// debt and negative for a settlement.
struct Posting {
    std::function<void(DebtorDocument&)> lines;
    qint64 control;
    std::vector<qint64> stored;
    std::vector<DocumentFixture::AcRow> ac;
    std::vector<DocumentFixture::ArRow> ar;
};

// Each case is saved once as new and once changed, and the entries are compared in full both
// times. Comparing whole sets catches leftovers: if a change added entries without removing the
// old ones, the changed bill would show 15000 and 12000 on DR instead of 12000 alone.
TEST_F(DebtorDocumentTest, SaveAndChangePostExactlyOneSetOfEntriesPerKind) {
    const qint64 dr = account("DR"), rent = account("RENT"), serv = account("SERV");
    const qint64 bank = account("BANK"), inte = account("INTE"), cnadj = account("CNADJ");
    const qint64 rentItem = item("RENT"), servItem = item("SERV");
    struct Case {
        const char* name;
        DocumentKind kind;
        std::string number;
        Posting saved;
        Posting changed;
    };
    // The cases share one database and run in this order, which the expected numbers depend on.
    // The interest charge gets DN00002 only because the debit note before it took DN00001.
    const std::vector<Case> cases = {
        {"bill",
         DocumentKind::Bill,
         "BL00001",
         {[&](DebtorDocument& d) {
              // The third line has item 0, so it is neither counted nor stored: 10000 + 5000
              // matches the control of 15000, whereas counting it would give 15999 and a refusal.
              // A bill makes one debtor entry for its whole amount, described by ref2.
              d.charges = {{rentItem, "", "Rent", cents(10000), rent},
                           {servItem, "", "Service", cents(5000), serv},
                           {0, "", "No item", cents(999), rent}};
          },
          15000,
          {10000, 5000},
          {{rent, 0, 10000, "MAR"}, {serv, 0, 5000, "MAR"}, {dr, 15000, 0, "MAR"}},
          {{15000, "MAR"}}},
         {[&](DebtorDocument& d) {
              // Assigning replaces the loaded list, so the service line and its SERV entry must
              // both be gone after the second save.
              d.charges = {{rentItem, "", "Rent", cents(12000), rent}};
          },
          12000,
          {12000},
          {{rent, 0, 12000, "MAR"}, {dr, 12000, 0, "MAR"}},
          {{12000, "MAR"}}}},
        {"debit note",
         DocumentKind::DebitNote,
         "DN00001",
         {[&](DebtorDocument& d) {
              // Unlike a bill, a debit note posts a debtor entry for each line and describes it
              // with the line's own text. Only the total on DR carries ref2.
              d.charges = {{servItem, "", "Repairs", cents(3000), serv}};
          },
          3000,
          {3000},
          {{serv, 0, 3000, "Repairs"}, {dr, 3000, 0, "MAR"}},
          {{3000, "Repairs"}}},
         {[&](DebtorDocument& d) {
              // Appends to the lines just loaded, so the first line must survive the round trip:
              // 3000 + 1000 makes the new control of 4000, and the debtor gets two entries.
              d.charges.push_back({rentItem, "", "Late", cents(1000), rent});
          },
          4000,
          {3000, 1000},
          {{serv, 0, 3000, "Repairs"}, {rent, 0, 1000, "Late"}, {dr, 4000, 0, "MAR"}},
          {{3000, "Repairs"}, {1000, "Late"}}}},
        {"interest charge",
         DocumentKind::InterestCharge,
         "DN00002",  // debit notes and interest charges share their counter
         {[&](DebtorDocument& d) {
              d.interest = {{"BL00001", cents(120), inte, cents(10000), QDate(2024, 1, 1),
                             QDate(2024, 2, 13), 14, cents(1000)}};
          },
          120,
          {120},
          // Posted as assignment posts an interest run's note: one debt for the note.
          {{inte, 0, 120, "MAR"}, {dr, 120, 0, "MAR"}},
          {{120, "MAR"}}},
         {[&](DebtorDocument& d) { d.interest[0].amount = cents(150); },
          150,
          {150},
          {{inte, 0, 150, "MAR"}, {dr, 150, 0, "MAR"}},
          {{150, "MAR"}}}},
        {"receipt of two bills",
         DocumentKind::Receipt,
         "RT00001",
         {[&](DebtorDocument& d) {
              // The line with a blank reference is left out, so 3000 + 2000 meets the control of
              // 5000 without the 700. Each remaining line debits BANK and gives the debtor a
              // negative entry, while DR is credited once with 5000. No bill BL00002 exists here;
              // a reference that matches no document is accepted.
              d.settlements = {{"BL00001", cents(3000), bank},
                               {"BL00002", cents(2000), bank},
                               {"", cents(700), bank}};
          },
          5000,
          {3000, 2000},
          {{bank, 3000, 0, "BL00001"}, {bank, 2000, 0, "BL00002"}, {dr, 0, 5000, "MAR"}},
          {{-3000, "BL00001"}, {-2000, "BL00002"}}},
         {[&](DebtorDocument& d) {
              // Two settlements become one, so the entries for BL00002 have to disappear along
              // with the old amount for BL00001.
              d.settlements = {{"BL00001", cents(4500), bank}};
          },
          4500,
          {4500},
          {{bank, 4500, 0, "BL00001"}, {dr, 0, 4500, "MAR"}},
          {{-4500, "BL00001"}}}},
        {"credit note",
         DocumentKind::CreditNote,
         "CN00001",
         {[&](DebtorDocument& d) {
              d.settlements = {{"BL00001", cents(1500), cnadj}};
          },
          1500,
          {1500},
          {{cnadj, 1500, 0, "BL00001"}, {dr, 0, 1500, "MAR"}},
          {{-1500, "BL00001"}}},
         {[&](DebtorDocument& d) { d.settlements[0].amount = cents(1000); },
          1000,
          {1000},
          {{cnadj, 1000, 0, "BL00001"}, {dr, 0, 1000, "MAR"}},
          {{-1000, "BL00001"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries are looked up by type code and record together. The code comes from postingKind
        // rather than straight from the document kind, so that the lookup uses the kind the
        // entries are posted under.
        const QString type = tranTypeCode(postingKind(c.kind));
        DebtorDocument d = document(c.kind, cents(c.saved.control));
        c.saved.lines(d);
        const SavedDocument first = saveDocument(db(), d, kProgramDate);
        EXPECT_TRUE(first.autoNumbered);
        EXPECT_EQ(first.number.toStdString(), c.number);
        EXPECT_EQ(storedAmounts(c.kind, first.record), c.saved.stored);
        EXPECT_EQ(acledger(type, first.record), c.saved.ac);
        EXPECT_EQ(arledger(type, first.record), c.saved.ar);

        // The document is loaded again before the change, so that it carries the record and number
        // given by the first save. That makes the second save update the same record and take no
        // new number; saving the original d again would add another document.
        d = loadDocument(db(), c.kind, first.record);
        d.header.amount = cents(c.changed.control);
        c.changed.lines(d);
        const SavedDocument second = saveDocument(db(), d, kProgramDate);
        EXPECT_EQ(second.record, first.record);
        EXPECT_FALSE(second.autoNumbered);
        EXPECT_EQ(storedAmounts(c.kind, first.record), c.changed.stored);
        EXPECT_EQ(acledger(type, first.record), c.changed.ac);
        EXPECT_EQ(arledger(type, first.record), c.changed.ar);
        EXPECT_EQ(loadDocument(db(), c.kind, first.record).header.amount.cents(),
                  c.changed.control);
        // Zero means that debits and credits agree over the accounts, here with the documents of
        // the earlier cases still in place.
        EXPECT_EQ(accountsImbalance(), 0);
    }
    // The interest charge is a debit note of its own list.
    EXPECT_EQ(listDocuments(db(), DocumentKind::DebitNote).size(), 1u);
    // Both kinds have one document each although they share a number counter, and saving the
    // charge a second time did not add another.
    EXPECT_EQ(listDocuments(db(), DocumentKind::InterestCharge).size(), 1u);
}

// A bill with one line makes two account entries, for RENT and DR. DISTINCT folds them into a
// single row only when both carry the same number, date, client and debtor name.
TEST_F(DebtorDocumentTest, EntriesCarryTheHeaderTheDebtorAndItsClient) {
    DebtorDocument d = document(DocumentKind::Bill, cents(10000));
    d.header.number = "MY-1";
    d.charges = {{item("RENT"), "", "Rent", cents(10000), account("RENT")}};
    const SavedDocument saved = saveDocument(db(), d, kProgramDate);
    EXPECT_FALSE(saved.autoNumbered);
    EXPECT_EQ(text("SELECT DISTINCT ref || '|' || date || '|' || clrecno || '|' || \"desc\" "
                   "FROM acledger WHERE tranrecno=:r",
                   {{":r", saved.record}}),
              "MY-1|2024-03-15|" + std::to_string(client) + "|Tenant One");
    EXPECT_EQ(text("SELECT ref || '|' || date || '|' || arprecno FROM arledger WHERE tranrecno=:r",
                   {{":r", saved.record}}),
              "MY-1|2024-03-15|" + std::to_string(debtor));
    // A number typed by the user must not use up the automatic one, so the counter stays at 1.
    EXPECT_EQ(integer("SELECT billnextno FROM prefer"), 1);
}

// Two different refusals follow one another on the same document, and neither may leave a header,
// a line, an entry or a used number.
TEST_F(DebtorDocumentTest, ARefusedDocumentWritesNothingAndKeepsItsNumber) {
    DebtorDocument d = document(DocumentKind::Receipt, cents(5000));
    d.settlements = {{"BL00001", cents(3000), account("BANK")}};
    try {
        saveDocument(db(), d, kProgramDate);
        ADD_FAILURE() << "a document with a difference was saved";
    } catch (const Refusal& e) {
        // The difference is the counted lines minus the control amount: 30.00 - 50.00 = -20.00.
        EXPECT_EQ(e.message().toStdString(), "Difference: -20.00");
    }
    // DR is a control account, which a line may not use. Lowering the header to 3000 removes the
    // difference, so the account is what is left to refuse.
    d.settlements[0].acrecno = account("DR");
    d.header.amount = cents(3000);
    EXPECT_THROW(saveDocument(db(), d, kProgramDate), Refusal);
    EXPECT_EQ(count("rct"), 0);
    EXPECT_EQ(count("rctdet"), 0);
    EXPECT_EQ(count("arledger"), 0);
    EXPECT_EQ(count("acledger"), 0);
    EXPECT_EQ(integer("SELECT rctnextno FROM prefer"), 1);
}

// Saving r twice gives two separate receipts, because the caller's copy does not take on the
// record or number of the first save. The second receipt and the bill are there to show that the
// delete reaches no further than its own document.
TEST_F(DebtorDocumentTest, DeleteRemovesOneDocumentWithItsLinesAndEntries) {
    DebtorDocument r = document(DocumentKind::Receipt, cents(3000));
    r.settlements = {{"BL00001", cents(3000), account("BANK")}};
    const qint64 first = saveDocument(db(), r, kProgramDate).record;
    const qint64 second = saveDocument(db(), r, kProgramDate).record;
    DebtorDocument b = document(DocumentKind::Bill, cents(3000));
    b.charges = {{item("RENT"), "", "Rent", cents(3000), account("RENT")}};
    const qint64 bill = saveDocument(db(), b, kProgramDate).record;

    deleteDocument(db(), DocumentKind::Receipt, first);

    EXPECT_EQ(count("rct WHERE record=:r", {{":r", first}}), 0);
    EXPECT_EQ(count("rctdet WHERE tranrecno=:r", {{":r", first}}), 0);
    EXPECT_EQ(count("arledger WHERE trantype='RT' AND tranrecno=:r", {{":r", first}}), 0);
    EXPECT_EQ(count("acledger WHERE trantype='RT' AND tranrecno=:r", {{":r", first}}), 0);
    // The entries are filtered by type as well as record, since a record number alone does not say
    // which kind of document it belongs to. The surviving receipt keeps one debtor entry and two
    // account entries, BANK and DR.
    EXPECT_EQ(count("arledger WHERE trantype='RT' AND tranrecno=:r", {{":r", second}}), 1);
    EXPECT_EQ(count("acledger WHERE trantype='RT' AND tranrecno=:r", {{":r", second}}), 2);
    EXPECT_EQ(count("acledger WHERE trantype='BL' AND tranrecno=:r", {{":r", bill}}), 2);
    EXPECT_EQ(accountsImbalance(), 0);
}

// A document counts as unassigned while its number is "?". Each call returns how many documents it
// deleted, and their detail lines must go with them.
TEST_F(DebtorDocumentTest, RangeDeleteRemovesOnlyUnassignedDocumentsOfItsKind) {
    const qint64 rent = account("RENT");
    const qint64 unassignedBill = addDocument("bill", debtor, "?", {{1, "Rent", 100, rent}});
    const qint64 numberedBill = addDocument("bill", debtor, "BL9", {{1, "Rent", 100, rent}});
    const qint64 unassignedInterest = addDocument("dn", debtor, "?", {{0, "BL9", 5, rent}});
    const qint64 unassignedNote = addDocument("dn", debtor, "?", {{1, "Repairs", 7, rent}});
    // Debit notes and interest charges are both stored in dn, and this flag tells them apart.
    // Without it the delete for interest charges would have no document to find, and
    // unassignedNote is there to prove that the unflagged one is spared.
    db().execute("UPDATE dn SET \"int\"=1 WHERE record=:r", {{":r", unassignedInterest}});

    EXPECT_EQ(deleteUnassignedDocuments(db(), DocumentKind::Bill), 1);
    EXPECT_EQ(count("bill WHERE record=:r", {{":r", unassignedBill}}), 0);
    EXPECT_EQ(count("billdet WHERE tranrecno=:r", {{":r", unassignedBill}}), 0);
    EXPECT_EQ(count("billdet WHERE tranrecno=:r", {{":r", numberedBill}}), 1);

    EXPECT_EQ(deleteUnassignedDocuments(db(), DocumentKind::InterestCharge), 1);
    EXPECT_EQ(count("dn WHERE record=:r", {{":r", unassignedInterest}}), 0);
    EXPECT_EQ(count("dndet WHERE tranrecno=:r", {{":r", unassignedInterest}}), 0);
    EXPECT_EQ(count("dndet WHERE tranrecno=:r", {{":r", unassignedNote}}), 1);
    // The range delete is not offered for receipts, so asking for it is an error instead of a
    // delete that finds nothing.
    EXPECT_THROW(deleteUnassignedDocuments(db(), DocumentKind::Receipt), std::exception);
}

// A bill still numbered "?" can be edited, and its header and lines are stored, but it gets no
// ledger entries and keeps the "?".
TEST_F(DebtorDocumentTest, AChangedUnassignedBillWaitsForItsNumberUnposted) {
    const qint64 bill =
        addDocument("bill", debtor, "?", {{item("RENT"), "Rent", 100, account("RENT")}});
    DebtorDocument d = loadDocument(db(), DocumentKind::Bill, bill);
    d.charges[0].amount = cents(25000);
    d.header.amount = cents(25000);
    saveDocument(db(), d, kProgramDate);
    EXPECT_EQ(text("SELECT ref FROM bill WHERE record=:r", {{":r", bill}}), "?");
    EXPECT_EQ(integer("SELECT amt FROM bill WHERE record=:r", {{":r", bill}}), 25000);
    EXPECT_EQ(integer("SELECT amt FROM billdet WHERE tranrecno=:r", {{":r", bill}}), 25000);
    EXPECT_EQ(count("arledger"), 0);
    EXPECT_EQ(count("acledger"), 0);

    // Only an already stored document may carry "?". Typing it as the number of a new one is
    // refused, because it is reserved as the mark of an unassigned document.
    DebtorDocument fresh = document(DocumentKind::Bill, cents(100));
    fresh.header.number = "?";
    fresh.charges = {{item("RENT"), "", "Rent", cents(100), account("RENT")}};
    EXPECT_THROW(saveDocument(db(), fresh, kProgramDate), Refusal);
}

// The save checks the debtor again, as stored now: another workstation may
// have stopped, blanked or deleted it since the form looked.
TEST_F(DebtorDocumentTest, TheSaveChecksTheDebtorAsStoredNow) {
    const qint64 rent = account("RENT");
    const qint64 saved =
        addDocument("bill", debtor, "BL1", {{item("RENT"), "Rent", 100, rent}}, 100);
    struct Case {
        const char* change;  // to ardata, run before the save
        bool adding;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"UPDATE ardata SET stopbill=1", true, "debtor: Bills cannot be issued for this debtor"},
        {"UPDATE ardata SET stopbill=1", false, ""},
        {"UPDATE ardata SET code=NULL", true, "debtor: Field cannot be blank"},
        {"DELETE FROM ardata", true, "debtor: Code is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // This transaction is never committed, so it rolls back at the end of each turn and the
        // next case starts with the debtor intact. Otherwise the debtor blanked by the third case
        // would affect the fourth.
        Transaction undo(db());
        db().execute(QString::fromLatin1(c.change) + " WHERE record=:r", {{":r", debtor}});
        // The second case changes an existing bill: a stop on billing blocks new bills only, so a
        // stored one can still be corrected. An empty problem text means the document may be
        // saved.
        DebtorDocument d = c.adding ? document(DocumentKind::Bill, cents(100))
                                    : loadDocument(db(), DocumentKind::Bill, saved);
        if (c.adding)
            d.charges = {{item("RENT"), "", "Rent", cents(100), rent}};
        EXPECT_EQ(documentProblem(db(), d, kProgramDate).toStdString(), c.problem);
    }
}

// Settlements "A" and "B" add up to the 30 cents of the header, and the line with no reference is
// ignored even though it holds 500. With the header at 35 cents the result is 30 - 35 = -5.
TEST_F(DebtorDocumentTest, DifferenceIsExactOnTwoDecimals) {
    DebtorDocument d = document(DocumentKind::Receipt, cents(30));
    d.settlements = {{"A", cents(10), 1}, {"B", cents(20), 1}, {"", cents(500), 1}};
    EXPECT_EQ(documentDifference(d), Money());
    // Summing the same amounts as floating values leaves a residue Dec2 must remove.
    EXPECT_EQ(Dec2(0.1 + 0.2 - 0.3), 0.0);
    d.header.amount = Money::parse("0.35").value();
    EXPECT_EQ(documentDifference(d), cents(-5));
}

// The stops affect only the two kinds they belong to, and only when adding. Receipts, credit notes
// and plain debit notes still go through for a stopped debtor.
TEST_F(DebtorDocumentTest, DebtorCodeCheckRefusesStoppedKindsOnlyWhenAdding) {
    db().execute("UPDATE ardata SET stopbill=1, stopint=1 WHERE record=:r", {{":r", debtor}});
    struct Case {
        DocumentKind kind;
        bool adding;
        QString code;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {DocumentKind::Bill, true, "T1", "Bills cannot be issued for this debtor"},
        {DocumentKind::InterestCharge, true, "T1",
         "Interest debit notes cannot be issued for this debtor"},
        {DocumentKind::Bill, false, "T1", ""},
        {DocumentKind::Receipt, true, "T1", ""},
        {DocumentKind::CreditNote, true, "T1", ""},
        {DocumentKind::DebitNote, true, "T1", ""},
        {DocumentKind::Receipt, true, "", "Field cannot be blank"},
        {DocumentKind::Receipt, true, "NOPE", "Code is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindInfo(c.kind).captionWord +
                     std::string(c.adding ? " adding " : " changing ") + c.code.toStdString());
        const CodeCheck check = checkDebtorCode(db(), c.kind, c.adding, c.code);
        EXPECT_EQ(check.problem.toStdString(), c.problem);
        // The debtor's name comes back even when the code is refused because of a stop. It is
        // empty only for the blank and the unknown code.
        EXPECT_EQ(check.name.toStdString(), c.code == "T1" ? "Tenant One" : "");
    }
}

// The last argument of numberProblem is the document's own record, which is left out of the search
// for duplicates: RT8 may keep RT8 but not take RT7. A new document passes 0.
TEST_F(DebtorDocumentTest, HeaderFieldChecks) {
    addDocument("rct", debtor, "RT7", {});
    const qint64 own = addDocument("rct", debtor, "RT8", {});
    // A blank number is allowed when adding, since the save then assigns one, but an existing
    // document may not lose the number it has.
    EXPECT_EQ(numberProblem(db(), DocumentKind::Receipt, true, "", 0), "");
    EXPECT_EQ(numberProblem(db(), DocumentKind::Receipt, false, "", own), "Field cannot be blank");
    EXPECT_EQ(numberProblem(db(), DocumentKind::Receipt, true, "RT7", 0), "Duplicate code found");
    EXPECT_EQ(numberProblem(db(), DocumentKind::Receipt, false, "RT8", own), "");
    EXPECT_EQ(numberProblem(db(), DocumentKind::Receipt, false, "RT7", own),
              "Duplicate code found");
    // Numbers need to be unique only within a kind, so a bill may use RT7 although a receipt
    // already does.
    EXPECT_EQ(numberProblem(db(), DocumentKind::Bill, true, "RT7", 0), "");
    EXPECT_EQ(numberProblem(db(), DocumentKind::Bill, true, "?", 0), message::kReservedNumber);

    // A missing date falls back to the program date, and a missing control amount, a few lines on,
    // to 1.00. The allowed range here ends on 31/12/2024, with that day included.
    EXPECT_EQ(documentDate(QDate(), kProgramDate), kProgramDate);
    EXPECT_EQ(dateProblem(db(), QDate(2024, 12, 31)), "");
    EXPECT_EQ(dateProblem(db(), QDate(2025, 1, 1)), "Date is not within the allowed date range");

    EXPECT_EQ(controlAmount(std::nullopt), cents(100));
    EXPECT_EQ(controlAmountProblem(Money()), "Amount must be more than 0.00");
    EXPECT_EQ(lineAmountProblem(cents(-1)), "Amount must be more than zero");
}

// Text that is not a real date gets the invalid-date message, and only a real date is compared
// with the allowed range. An empty field and one holding nothing but the mask's slashes both stand
// for the program date.
TEST_F(DebtorDocumentTest, ATypedDateIsReadBeforeItIsBounded) {
    struct Case {
        const char* typed;
        QString problem;
    };
    const std::vector<Case> cases = {
        {"", ""},  // the program date, 30/06/2024
        {"  /  /    ", ""},
        {"15/03/2024", ""},
        {"31/02/2024", message::kDateInvalid},
        {"15/13/2024", message::kDateInvalid},
        {"15/03/2025", message::kDateRange},
        {"31/12/2023", message::kDateRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedDocumentDateProblem(db(), c.typed, kProgramDate), c.problem);
    }
}

// A settlement line may name the debtor's own bill or debit note, or free text that matches no
// document. Receipts and credit notes are refused whoever they belong to: CN-OTHER gets the
// settlement message, not the one about another debtor.
TEST_F(DebtorDocumentTest, ASettlementLineNamesNoReceiptAndNoOtherDebtorsDocument) {
    const qint64 other = addDebtor(client, "T2", "Tenant Two");
    addDocument("bill", debtor, "BL-OWN", {});
    addDocument("dn", debtor, "DN-OWN", {});
    addDocument("bill", other, "BL-OTHER", {});
    addDocument("dn", other, "DN-OTHER", {});
    addDocument("rct", debtor, "RT-OWN", {});
    addDocument("cn", other, "CN-OTHER", {});
    // This bill makes "?" exist under another debtor. The reference "?" must still pass, since it
    // marks any unassigned document and identifies none.
    addDocument("bill", other, "?", {});
    struct Case {
        const char* ref;
        QString problem;
    };
    const std::vector<Case> cases = {
        {"BL-OWN", ""},
        {"DN-OWN", ""},
        {"ON ACCOUNT", ""},
        {"?", ""},
        {"BL-OTHER", message::kOtherDebtors.arg("BL-OTHER")},
        {"DN-OTHER", message::kOtherDebtors.arg("DN-OTHER")},
        {"RT-OWN", message::kSettlesSettlement.arg("RT-OWN")},
        {"CN-OTHER", message::kSettlesSettlement.arg("CN-OTHER")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(settledReferenceProblem(db(), debtor, c.ref), c.problem);
    }

    // The lines add up to the control, 1000 + 2000 = 3000, so the refusal can only come from a
    // line. The message counts lines from 1.
    DebtorDocument d = document(DocumentKind::CreditNote, cents(3000));
    d.settlements = {{"BL-OWN", cents(1000), account("CNADJ")},
                     {"BL-OTHER", cents(2000), account("CNADJ")}};
    try {
        saveDocument(db(), d, kProgramDate);
        ADD_FAILURE() << "a credit note on another debtor's bill was saved";
    } catch (const Refusal& e) {
        EXPECT_EQ(e.message(), "line 2 bill number: " + message::kOtherDebtors.arg("BL-OTHER"));
    }
    // The one credit note is CN-OTHER from the set-up. No detail row exists, so the acceptable
    // first line was not written either.
    EXPECT_EQ(count("cn"), 1);
    EXPECT_EQ(count("cndet"), 0);
}

// Settlements refer to a bill by its number, so renumbering a settled bill would cut it off from
// its receipts. The second bill, with no receipt against it, may still be renumbered.
TEST_F(DebtorDocumentTest, ASettledDocumentKeepsItsNumber) {
    const qint64 rent = account("RENT"), rentItem = item("RENT");
    DebtorDocument b = document(DocumentKind::Bill, cents(5000));
    b.charges = {{rentItem, "", "Rent", cents(5000), rent}};
    const SavedDocument settled = saveDocument(db(), b, kProgramDate);
    const SavedDocument open = saveDocument(db(), b, kProgramDate);
    DebtorDocument r = document(DocumentKind::Receipt, cents(2000));
    r.settlements = {{settled.number, cents(2000), account("BANK")}};
    saveDocument(db(), r, kProgramDate);

    EXPECT_EQ(numberProblem(db(), DocumentKind::Bill, false, "BL00099", settled.record),
              message::kSettledNumber);
    EXPECT_EQ(numberProblem(db(), DocumentKind::Bill, false, settled.number, settled.record), "");
    EXPECT_EQ(numberProblem(db(), DocumentKind::Bill, false, "BL00099", open.record), "");

    DebtorDocument renumbered = loadDocument(db(), DocumentKind::Bill, settled.record);
    renumbered.header.number = "BL00099";
    EXPECT_THROW(saveDocument(db(), renumbered, kProgramDate), Refusal);
    EXPECT_EQ(text("SELECT ref FROM bill WHERE record=:r", {{":r", settled.record}}),
              settled.number.toStdString());
    // The bill's entry is found by ref and the receipt's by ref2, giving 5000 - 2000 = 3000. Had
    // the bill moved to BL00099, only the -2000 would be found under the old number.
    EXPECT_EQ(
        integer("SELECT sum(amt) FROM arledger WHERE ref=:n OR ref2=:n", {{":n", settled.number}}),
        3000);
}

// Charge lines without an item and settlement lines without a reference are dropped silently, but
// an interest line with a blank description still counts: 1000 - 50000 = -49000. Dropping it would
// make the total match the control of 1000 and hide the line.
TEST_F(DebtorDocumentTest, AnInterestLineWithABlankDescriptionIsCheckedAndCounted) {
    DebtorDocument d = document(DocumentKind::InterestCharge, cents(1000));
    const InterestLine charged{"BL00001",    cents(1000),       account("INTE"),
                               cents(10000), QDate(2024, 1, 1), QDate(2024, 2, 1),
                               14,           cents(1000)};
    InterestLine blank = charged;
    blank.desc = "";
    blank.amount = cents(-50000);
    d.interest = {charged, blank};

    EXPECT_EQ(countedTotal(d), cents(-49000));
    try {
        saveDocument(db(), d, kProgramDate);
        ADD_FAILURE() << "an interest line with a blank description was saved";
    } catch (const Refusal& e) {
        // The total is also far from the control amount, yet the message names the line's field,
        // so that check is reported ahead of the difference.
        EXPECT_EQ(e.message(), "line 2 description: Field cannot be blank");
    }
    EXPECT_EQ(count("dndet"), 0);
    EXPECT_EQ(count("arledger"), 0);
}

// Account and item codes are matched without regard to case, as "rent" and "serv" show. An unknown
// item code is reported in the name field, where the item's name would otherwise appear.
TEST_F(DebtorDocumentTest, LineChecksAndDefaults) {
    EXPECT_EQ(checkAccountCode(db(), "rent").problem, "");
    EXPECT_EQ(checkAccountCode(db(), "DR").problem, "Account code cannot be of control types");
    EXPECT_EQ(checkAccountCode(db(), "OBCTRL").problem, "Account code cannot be of control types");
    EXPECT_EQ(checkAccountCode(db(), "XX").problem, "Code is not valid");
    EXPECT_EQ(checkAccountCode(db(), "").problem, "Field cannot be blank");
    EXPECT_EQ(checkBillItemCode(db(), "XX").name, "Invalid code");
    EXPECT_EQ(checkBillItemCode(db(), "serv").name, "Service Charge");
    EXPECT_TRUE(itemNameFillsDescription(DocumentKind::Bill, true));
    EXPECT_FALSE(itemNameFillsDescription(DocumentKind::DebitNote, true));
    EXPECT_FALSE(itemNameFillsDescription(DocumentKind::Bill, false));

    const InterestLine fresh = newInterestLine(kProgramDate);
    EXPECT_EQ(fresh.from, kProgramDate);
    EXPECT_EQ(fresh.to, kProgramDate);
    EXPECT_EQ(fresh.amount, cents(100));
    EXPECT_EQ(newSettlementLine().ref, "*Change Me*");

    const QDate early(2024, 1, 1), late(2024, 2, 1);
    // The last argument chooses which end of a reversed range gets the message: true marks the
    // FROM date, false the TO date. The other mark stays empty, so only one field is flagged.
    InterestDateMarks m = checkInterestDates(late, early, true);
    EXPECT_EQ(m.from, "FROM date must be earlier than or equal to the TO date");
    EXPECT_EQ(m.to, "");
    m = checkInterestDates(late, early, false);
    EXPECT_EQ(m.to, "TO date must be later than or equal to the FROM date");
    m = checkInterestDates(early, late, false);
    EXPECT_EQ(m.from + m.to, "");
    m = checkInterestDates(QDate(), late, true);
    EXPECT_EQ(m.from, "Date cannot be blank");
}

// The bill with the later date is added first, so insertion order would fail here; the rows have
// to come back sorted by date.
TEST_F(DebtorDocumentTest, BrowserListsByDateAndRepositions) {
    const qint64 later = addDocument("bill", debtor, "?", {});
    db().execute("UPDATE bill SET date='2024-04-01' WHERE record=:r", {{":r", later}});
    const qint64 earlier = addDocument("bill", debtor, "BL1", {});
    const std::vector<DocumentRow> rows = listDocuments(db(), DocumentKind::Bill);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].record, earlier);
    EXPECT_EQ(rows[1].number, "?");
    EXPECT_EQ(rows[1].debtorName, "Tenant One");
    // The position is that of the first record if it is listed, otherwise that of the fallback
    // record, and -1 when there are no rows. Record 999 is not in the list, so the second call
    // lands on the earlier bill at 0.
    EXPECT_EQ(browserPosition(rows, later, earlier), 1);
    EXPECT_EQ(browserPosition(rows, 999, earlier), 0);
    EXPECT_EQ(browserPosition({}, later), -1);
    EXPECT_TRUE(mustReread(earlier, later));
    EXPECT_FALSE(mustReread(earlier, earlier));
    EXPECT_EQ(kindInfo(DocumentKind::Receipt).modules.process, 0);
    // Removing a range needs a current document although it does not delete that one in
    // particular, whereas adding works from an empty list.
    EXPECT_TRUE(
        needsCurrentDocument(kindInfo(DocumentKind::Bill).modules.removeRange, DocumentKind::Bill));
    EXPECT_FALSE(
        needsCurrentDocument(kindInfo(DocumentKind::Bill).modules.add, DocumentKind::Bill));
    EXPECT_EQ(
        rangeDeleteQuestion(DocumentKind::InterestCharge),
        "This function deletes ALL unassigned debit notes. Are you sure you want to do this?");
    EXPECT_EQ(numberAssignedMessage(DocumentKind::InterestCharge),
              "Debit note number assigned successfully");
}

}  // namespace
