/*
 * Checks the interest calculation, from the rounding of one amount to the debit notes that a run
 * over the ledger creates. Most tests write ledger rows for a debtor, run the charge over a window
 * of dates and read the lines of the resulting notes back as text. A run replaces the unnumbered
 * interest notes of earlier runs, so it can be repeated; numbered notes become part of the ledger
 * that the next run reads. The last test checks that posting such a note again leaves the
 * following month's interest as it was.
 */
#include "ProcessFixture.h"

#include "data/LedgerPosting.h"
#include "data/Refusal.h"
#include "data/Transaction.h"
#include "processes/InterestRun.h"
#include "processes/LedgerCheck.h"
#include "processes/NumberAssignment.h"

namespace {

// Rates and amounts are whole hundredths: 1000 is 10.00% and 100000 is 1,000.00. For the first
// case 1,000.00 x 10% x 31 / 365 is 8.4931, which gives 849 cents. The fifth, 1.49998, becomes
// 1.5000 at four decimals and then 150 cents, where cutting off the digits would give 149.
TEST(InterestRules, DecimalRoundingOfInterestIsExact) {
    const struct {
        qint64 rateCents;
        qint64 amountCents;
        qint64 days;
        int year;
        qint64 cents;
    } cases[] = {
        {1000, 100000, 31, 365, 849},  // 8.4931
        {1000, 60000, 31, 365, 510},   // 5.0959
        {1000, 100000, 31, 366, 847},  // 8.4699
        {1000, 11656, 31, 365, 99},    // 0.98997
        {1000, 17661, 31, 365, 150},   // 1.49998
        {1825, 100, 1, 365, 0},        // 0.0005: ties to even at four decimals, then 0.00
        {3650, 100, 1, 365, 0},        // 0.0010
        {1000, 100000, 0, 365, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interestAmount(Money::fromCents(c.rateCents), Money::fromCents(c.amountCents),
                                 c.days, c.year)
                      .cents(),
                  c.cents)
            << c.rateCents << " " << c.amountCents << " " << c.days << "/" << c.year;
    }
}

TEST(InterestRules, WindowDatesMustBeInOrder) {
    const QDate march1(2023, 3, 1), march31(2023, 3, 31);
    // The same pair of dates gives a different message depending on which field is being checked,
    // so the user is told about the one just entered. Equal dates are a valid window of one day.
    EXPECT_EQ(interestWindowProblem(march31, march1, WindowField::Start),
              QStringLiteral("Starting date must be earlier than or equal to the ending date"));
    EXPECT_EQ(interestWindowProblem(march31, march1, WindowField::End),
              QStringLiteral("Ending date must be later than or equal to the starting date"));
    EXPECT_EQ(interestWindowProblem(march1, march1, WindowField::End), QString());
    // Blank ends of a code range are replaced by the lowest and highest values used for
    // comparison, which leaves the range open.
    EXPECT_EQ(rangeStart(QStringLiteral(" ")), QStringLiteral("!!"));
    EXPECT_EQ(rangeEnd(QString()), QStringLiteral("zz"));
}

class InterestRunTest : public ProcessFixture {
  protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        client = addClient("OWNER");
    }

    // A debtor with its own settings: 14 days, 10.00%, minimum 1.00, 7 grace days.
    qint64 debtorWith(const QString& code, int method) {
        const qint64 d = addDebtor(client, code, code);
        // With usetnint=1 the debtor's own settings are used in place of the client's, so each
        // case controls its method without touching the shared client.
        setDebtor(d, QStringLiteral(
                         "usetnint=1, daysb4int=14, intpyear=1000, minint4dn=100, gracedays=7, "
                         "whenint=%1")
                         .arg(method));
        return d;
    }

    InterestRunResult run(const QString& debtorCode, QDate from, QDate to) {
        InterestRunOptions o;
        // Both ends of the range are the same code, so debtors left over from other cases in the
        // same database are not charged.
        o.debtorFrom = o.debtorTo = debtorCode;
        o.windowStart = from;
        o.windowEnd = to;
        // Becomes the date of the note, and differs from the window's dates so that a mix-up would
        // show.
        o.programDate = QDate(2023, 4, 2);
        return InterestRun(db()).run(o);
    }

    // "desc:amt:osamt:from" per line of the debtor's unassigned interest note.
    QStringList lines(qint64 debtor) {
        Query q = db().query(
            QStringLiteral(
                "SELECT l.\"desc\", l.amt, l.osamt, l.intdyfrom FROM dndet l "
                "JOIN dn d ON d.record=l.tranrecno WHERE d.arprecno=:d ORDER BY l.record"),
            {{":d", debtor}});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.text(0))
                       .arg(q.integer(1))
                       .arg(q.integer(2))
                       .arg(q.text(3));
        return out;
    }

    qint64 client = 0;
};

TEST_F(InterestRunTest, ChargesTheBalanceOwedFromTheStartDateToTheWindowsEnd) {
    const QDate jan1(2023, 1, 1), mar1(2023, 3, 1), mar31(2023, 3, 31);
    struct Row {
        const char* type;
        const char* ref;
        const char* ref2;
        QDate date;
        qint64 cents;
    };
    // Both end dates count, so 1 to 31 March is 31 days. A bill of 1 January falls due 14 days
    // later, before the window, and is charged from the window's start; one of 20 March falls due
    // on 3 April and is not charged. A positive note of 10 March restarts the count on 24 March:
    // 1,010.00 at 10% for 8 days is 2.21. In the window from December 2024 to January 2025 the
    // year of the start date sets the 366 days.
    const struct {
        const char* name;
        // The receipt of 28 March shows the difference: under 13 it falls within the grace days
        // and the full 1,000.00 is charged, under 23 it counts and only 600.00 is charged.
        int method;
        std::vector<Row> rows;
        QDate from, to;
        // An empty list means that no note may be created, not a note without lines.
        QStringList expected;
    } cases[] = {
        {"unpaid bill",
         24,
         {{"BL", "B1", nullptr, jan1, 100000}},
         mar1,
         mar31,
         {"B1:849:100000:2023-03-01"}},
        {"part paid",
         24,
         {{"BL", "B1", nullptr, jan1, 100000}, {"RT", "R1", "B1", {2023, 2, 1}, -40000}},
         mar1,
         mar31,
         {"B1:510:60000:2023-03-01"}},
        {"due after the window",
         24,
         {{"BL", "B1", nullptr, {2023, 3, 20}, 100000}},
         mar1,
         mar31,
         {}},
        {"receipt within grace days ignored",
         13,
         {{"BL", "B1", nullptr, jan1, 100000}, {"RT", "R1", "B1", {2023, 3, 28}, -40000}},
         mar1,
         mar31,
         {"B1:849:100000:2023-03-01"}},
        {"no grace days for method 23",
         23,
         {{"BL", "B1", nullptr, jan1, 100000}, {"RT", "R1", "B1", {2023, 3, 28}, -40000}},
         mar1,
         mar31,
         {"B1:510:60000:2023-03-01"}},
        {"window starting in a leap year",
         24,
         {{"BL", "B1", nullptr, {2024, 1, 1}, 100000}},
         {2024, 12, 15},
         {2025, 1, 14},
         {"B1:847:100000:2024-12-15"}},
        {"below the minimum", 24, {{"BL", "B1", nullptr, jan1, 11656}}, mar1, mar31, {}},
        {"two bills on one note",
         24,
         {{"BL", "B1", nullptr, jan1, 17661}, {"BL", "B2", nullptr, jan1, 17661}},
         mar1,
         mar31,
         {"B1:150:17661:2023-03-01", "B2:150:17661:2023-03-01"}},
        {"paid in full",
         24,
         {{"BL", "B1", nullptr, jan1, 100000}, {"RT", "R1", "B1", jan1, -100000}},
         mar1,
         mar31,
         {}},
        {"positive note restarts the start date",
         24,
         {{"BL", "B1", nullptr, jan1, 100000}, {"CN", "C1", "B1", {2023, 3, 10}, 1000}},
         mar1,
         mar31,
         {"B1:221:101000:2023-03-24"}},
        {"opening balance bears interest",
         24,
         {{"DROB", "*B/FORWARD*", nullptr, jan1, 100000}},
         mar1,
         mar31,
         {"*B/FORWARD*:849:100000:2023-03-01"}},
        {"receipt of a bill folded into the brought-forward total",
         24,
         {{"DROB", "*B/FORWARD*", nullptr, jan1, 100000}, {"RT", "R1", "B0", {2023, 2, 1}, -40000}},
         mar1,
         mar31,
         {"*B/FORWARD*:510:60000:2023-03-01"}},
        {"brought-forward total paid in full",
         24,
         {{"DROB", "*B/FORWARD*", nullptr, jan1, 100000},
          {"RT", "R1", "B0", {2023, 1, 20}, -100000}},
         mar1,
         mar31,
         {}},
        {"receipt before the opening balance stays on its own",
         24,
         {{"RT", "R1", "B0", {2022, 12, 20}, -100000},
          {"DROB", "*B/FORWARD*", nullptr, jan1, 100000}},
         mar1,
         mar31,
         {"*B/FORWARD*:849:100000:2023-03-01"}},
        {"interest notes form a group each",
         24,
         {{"DN", "DN00001", nullptr, jan1, 17661}, {"DN", "DN00002", "", jan1, 17661}},
         mar1,
         mar31,
         {"DN00001:150:17661:2023-03-01", "DN00002:150:17661:2023-03-01"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a debtor of its own, because the ledger rows of earlier cases stay in the
        // database.
        const QString code = QStringLiteral("I%1").arg(++n);
        const qint64 debtor = debtorWith(code, c.method);
        for (const Row& r : c.rows) {
            ledgerRow(debtor, QLatin1String(r.type), QLatin1String(r.ref),
                      r.ref2 ? QVariant(QString::fromLatin1(r.ref2)) : QVariant(), r.date, r.cents);
        }
        const InterestRunResult result = run(code, c.from, c.to);
        EXPECT_EQ(lines(debtor), c.expected) << c.name;
        // One note for each charged debtor, however many bills it lists.
        EXPECT_EQ(result.debitNotesCreated, c.expected.isEmpty() ? 0 : 1) << c.name;
        if (!c.expected.isEmpty()) {
            // A new note carries "?" until a number is assigned, and int=1 marks it as made by the
            // run.
            EXPECT_EQ(text("SELECT ref || '|' || \"int\" || '|' || date FROM dn WHERE arprecno=:d",
                           {{":d", debtor}}),
                      "?|1|2023-04-02")
                << c.name;
            // The header must equal the sum of its lines as rounded: two lines of 150 cents make
            // 300.
            EXPECT_EQ(integer("SELECT amt FROM dn WHERE arprecno=:d", {{":d", debtor}}),
                      integer("SELECT sum(l.amt) FROM dndet l JOIN dn d ON d.record=l.tranrecno "
                              "WHERE d.arprecno=:d",
                              {{":d", debtor}}))
                << c.name;
        }
    }
}

TEST_F(InterestRunTest, RangesStopFlagsAndClientSettingsChooseWhoIsCharged) {
    const QDate jan1(2023, 1, 1);
    const qint64 other = addClient("ZOTHER");
    // Sets the terms on both clients. The debtors below with usetnint=0 have none of their own and
    // must take these.
    db().execute(
        QStringLiteral("UPDATE client SET daysb4int=14, intpyear=1000, whenint=24, minint4dn=100"));
    const struct {
        const char* code;
        qint64 client;
        const char* settings;
    } debtors[] = {
        {"D1", client, "usetnint=0"}, {"D2", client, "stopint=1"}, {"D3", other, "usetnint=0"}};
    for (const auto& d : debtors) {
        const qint64 debtor = addDebtor(d.client, QLatin1String(d.code), QLatin1String(d.code));
        setDebtor(debtor, QLatin1String(d.settings));
        ledgerRow(debtor, QStringLiteral("BL"), QStringLiteral("B") + QLatin1String(d.code),
                  QVariant(), jan1, 100000);
    }
    InterestRunOptions o;
    o.clientFrom = QStringLiteral("OWNER");
    o.clientTo = QStringLiteral("OWNER");
    o.windowStart = QDate(2023, 3, 1);
    o.windowEnd = QDate(2023, 3, 31);
    o.programDate = QDate(2023, 3, 31);
    // D1 and D2 belong to OWNER, but D2 is stopped, so a single note is left.
    EXPECT_EQ(
        InterestRun(db()).run(o).message,
        QStringLiteral("Interest charges computed successfully. 1 interest debit note created."));
    EXPECT_EQ(joined(db(), "SELECT \"desc\" FROM dndet ORDER BY record"), QStringLiteral("BD1"));
    // Without the client range D3 is charged too. The count is two and not three because this run
    // replaces the note that D1 got from the first.
    o.clientFrom = o.clientTo = QString();
    EXPECT_EQ(
        InterestRun(db()).run(o).message,
        QStringLiteral("Interest charges computed successfully. 2 interest debit notes created."));
    // The stopped debtor's ledger, read among the others', charges no one.
    EXPECT_EQ(joined(db(), "SELECT \"desc\" FROM dndet ORDER BY record"),
              QStringLiteral("BD1,BD3"));
    o.windowStart = QDate(2023, 4, 1);
    // The window now starts after it ends. The refusal has to come before earlier notes are
    // cleared, which is why both must still be there afterwards.
    EXPECT_THROW(InterestRun(db()).run(o), Refusal);
    EXPECT_EQ(integer("SELECT count(*) FROM dn"), 2);
}

TEST_F(InterestRunTest, ClearingKeepsHandMadeAndNumberedDebitNotes) {
    const qint64 debtor = debtorWith(QStringLiteral("E1"), 24);
    ledgerRow(debtor, QStringLiteral("BL"), QStringLiteral("B1"), QVariant(), {2023, 1, 1}, 100000);
    // Also unnumbered, so the "?" alone cannot decide what is cleared; only the int flag separates
    // this note from those the run made.
    addDocument("dn", debtor, "?", {{billItem("OTHE"), "hand", 100, account("OTHE")}}, 100);
    run(QStringLiteral("E1"), {2023, 3, 1}, {2023, 3, 31});
    // Repeated with the same window: the first interest note must be replaced, so one remains and
    // not two.
    run(QStringLiteral("E1"), {2023, 3, 1}, {2023, 3, 31});
    EXPECT_EQ(integer("SELECT count(*) FROM dn WHERE \"int\"=1"), 1);
    EXPECT_EQ(integer("SELECT count(*) FROM dn WHERE \"int\"=0"), 1);
}

// An assigned interest note, posted again by the form or by a rebuild, keeps
// the rows assignment wrote, so the next month's interest does not change.
TEST_F(InterestRunTest, ARebuildLeavesTheNextInterestRunUnchanged) {
    const qint64 debtor = debtorWith(QStringLiteral("R1"), 24);
    const qint64 bill = addDocument("bill", debtor, "B1",
                                    {{billItem("RENT"), "rent", 100000, account("RENT")}}, 100000);
    db().execute(QStringLiteral("UPDATE bill SET date='2023-01-01'"));
    // Posted after the date is changed, so the ledger row carries 1 January, the date interest is
    // counted from.
    postDocument(db(), DocumentKind::Bill, bill);
    auto month = [&](QDate from, QDate to) {
        InterestRunOptions o;
        o.windowStart = from;
        o.windowEnd = to;
        o.programDate = to;
        InterestRun(db()).run(o);
    };
    month({2023, 2, 1}, {2023, 2, 28});
    // Gives the February note its number. From then on a run no longer clears it, and the query
    // below can find it by its reference.
    NumberAssignment(db()).run(DocumentKind::DebitNote);
    const qint64 note = integer("SELECT record FROM dn WHERE ref<>'?'");
    // Gathers the note's rows from both ledgers as text and sorts them by that text, so rows
    // written again in another order still compare equal.
    const auto noteRows = [&] {
        return joined(
            db(),
            "SELECT 'ar:' || arprecno || ':' || ref || ':' || coalesce(ref2,'') || ':' || "
            "amt FROM arledger WHERE trantype='DN' UNION ALL SELECT 'ac:' || acrecno || "
            "':' || coalesce(ref2,'') || ':' || debit || ':' || credit FROM acledger "
            "WHERE trantype='DN' ORDER BY 1",
            {}, QStringLiteral(" "));
    };
    const QString assigned = noteRows();
    EXPECT_EQ(integer("SELECT count(*) FROM arledger WHERE trantype='DN'"), 1);

    auto marchLines = [&] {
        // Not committed here, so the March run is only a trial. The lines are read while the
        // transaction is still open, and the list is built before it ends.
        Transaction undo(db());
        month({2023, 3, 1}, {2023, 3, 31});
        return lines(debtor);
    };
    const QStringList without = marchLines();
    // The query in lines() does not look at the note's number, so the lines of the February note
    // are returned along with those of March.
    ASSERT_EQ(without.size(), 2);

    // Removes the note's rows from both ledgers, so the comparison after the next posting sees
    // only what that posting wrote.
    db().execute(
        QStringLiteral("DELETE FROM arledger WHERE trantype='DN'; "
                       "DELETE FROM acledger WHERE trantype='DN'"));
    postDocument(db(), DocumentKind::DebitNote, note);
    EXPECT_EQ(noteRows(), assigned);
    // The second way to write the rows again: the ledger check rebuilds them, and must arrive at
    // the same ones as the assignment did.
    LedgerCheck(db()).run({true, false});
    EXPECT_EQ(noteRows(), assigned);
    EXPECT_EQ(marchLines(), without);
}

}  // namespace
