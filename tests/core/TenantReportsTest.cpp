/*
 * Checks the tenant reports against small ledgers whose results can be worked out by hand, and
 * once against a generated office. The tests add debtors, post signed entries with plain SQL, fill
 * in the criteria and prepare a report, then read the returned rows by field name. Some prints
 * also write tables, so the tests read stmtage for the stored ages and repctrl for the heading.
 * The last test recomputes the ages with its own query and compares a digest of the books before
 * and after the prints.
 */
#include "tests/core/DataDirFixture.h"
#include "tests/core/TableDigest.h"

#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "demo/DemoOffice.h"
#include "reports/ReportPreparation.h"

#include <map>
#include <tuple>

namespace {

// One row of the debtors' ledger, written as posting writes it.
struct Entry {
    // BL, DROB and DN open a group under their own ref; RT and CN join the group named by ref2, or
    // stand alone when it is empty.
    const char* trantype;
    const char* ref;
    const char* ref2;
    int daysOld;  // before the as-at date of the case
    // Signed: charges are positive and settlements negative, so a plain sum gives the balance.
    qint64 cents;
};

using Cents = std::array<qint64, 5>;

class TenantReportsTest : public DataDirFixture {
  protected:
    void SetUp() override {
        DataDirFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check addClient would run on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        client = addClient("OWNER");
    }

    struct Tenant {
        const char* code;
        int dueday = 1;
        const char* lttrtype = "1";
        bool circular = false;
    };

    // Returns the key that post takes as debtor. The columns that matter to reminders are set by a
    // second statement, after addDebtor has made the row.
    qint64 addTenant(const Tenant& t) {
        const qint64 record = addDebtor(client, t.code, QStringLiteral("Tenant ") + t.code);
        db().execute("UPDATE ardata SET dueday=:d, lttrtype=:t, circular=:c WHERE record=:r",
                     {{":d", t.dueday}, {":t", t.lttrtype}, {":c", t.circular}, {":r", record}});
        return record;
    }

    // Dates the entry by counting back from the as-at date: 64 days before 15/03/2013 is
    // 10/01/2013.
    void post(qint64 debtor, const QDate& asAt, const Entry& e) {
        db().execute(
            "INSERT INTO arledger (arprecno, ref, ref2, date, amt, trantype) "
            "VALUES (:d, :ref, :ref2, :date, :amt, :type)",
            {{":d", debtor},
             {":ref", e.ref},
             {":ref2", e.ref2},
             {":date", asAt.addDays(-e.daysOld)},
             {":amt", QVariant::fromValue(Money::fromCents(e.cents))},
             {":type", e.trantype}});
    }

    // The end of the range is also handed over as the request's separate date, so a test sets both
    // through c.to.
    PreparedReport prepare(qint64 code, const ReportCriteria& c) {
        return prepareReport(db(), {code, c, c.to, QStringLiteral("Harbour Lane Agency")});
    }

    static ReportCriteria onDebtor(const QString& code, const QDate& asAt) {
        ReportCriteria c;
        c.debtorFrom = c.debtorTo = code;
        c.from = QDate(1980, 1, 1);
        c.to = asAt;
        return c;
    }

    static std::string field(const ReportRows& rows, size_t row, const char* name) {
        return rows.rows[row][size_t(rows.fieldIndex(QLatin1String(name)))]
            .toString()
            .toStdString();
    }

    // A cell holding no Money reads as a default Money, so callers that must tell an empty cell
    // from an amount test isValid first.
    static qint64 cents(const ReportRows& rows, size_t row, const QString& name) {
        return rows.rows[row][size_t(rows.fieldIndex(name))].value<Money>().cents();
    }

    // (settled reference, bucket 1-5, cents) of every ageing row.
    static std::vector<std::tuple<std::string, int, qint64>> ageingRows(const ReportRows& rows) {
        // Keeps the order of the report's rows, which the expected lists depend on. A bucket
        // without an amount must be an invalid QVariant; a zero stored there would appear as an
        // extra tuple.
        std::vector<std::tuple<std::string, int, qint64>> out;
        for (size_t r = 0; r < rows.rows.size(); ++r) {
            for (int b = 1; b <= 5; ++b) {
                const QVariant v =
                    rows.rows[r][size_t(rows.fieldIndex(QStringLiteral("age%1").arg(b)))];
                if (v.isValid())
                    out.emplace_back(field(rows, r, "ref"), b, v.value<Money>().cents());
            }
        }
        return out;
    }

    static Cents spread(const ReportRows& rows, size_t row) {
        Cents c{};
        for (int b = 0; b < 5; ++b)
            c[size_t(b)] = cents(rows, row, QStringLiteral("age%1").arg(b + 1));
        return c;
    }

    qint64 client = 0;
};

TEST_F(TenantReportsTest, AgeingWalkPutsEachOpenGroupInItsBucketAndSpreadsTheStatement) {
    const QDate asAt(2013, 3, 15);
    struct Case {
        const char* what;
        std::vector<Entry> ledger;
        bool omit;
        std::vector<std::tuple<std::string, int, qint64>> ageing;
        Cents statement;
    };
    // Buckets end at 30, 60, 90 and 120 days, with the fifth for older groups. In the first case
    // B1 is 500.00 less 200.00, dated by the bill at 64 days, so 300.00 falls in bucket 3; B0 nets
    // to nothing. Rows are ordered by reference as text, so B120 precedes B30. A receipt with no
    // ref2 goes to bucket 1 of the statement and makes no ageing row. D1 stays its own group
    // although its ref2 is X.
    const std::vector<Case> cases = {
        {"a receipt applied to a bill of 10/01 leaves 300.00 of 64 days; a paid bill goes",
         {{"BL", "B1", "", 64, 50000},
          {"RT", "R1", "B1", 23, -20000},
          {"BL", "B0", "", 104, 30000},
          {"RT", "R0", "B0", 80, -30000}},
         true,
         {{"B1", 3, 30000}},
         {0, 0, 30000, 0, 0}},
        {"30, 31, 120 and 121 days",
         {{"BL", "B30", "", 30, 100},
          {"BL", "B31", "", 31, 200},
          {"BL", "B120", "", 120, 300},
          {"BL", "B121", "", 121, 400}},
         true,
         {{"B120", 4, 300}, {"B121", 5, 400}, {"B30", 1, 100}, {"B31", 2, 200}},
         {100, 200, 0, 300, 400}},
        {"a receipt applied to nothing is no ageing row but lowers the youngest age",
         {{"BL", "B1", "", 73, 40000}, {"RT", "R9", "", 5, -10000}},
         true,
         {{"B1", 3, 40000}},
         {-10000, 0, 40000, 0, 0}},
        {"opening balances and debit notes are groups of their own, notes settle them",
         {{"DROB", "OB1", "", 400, 25000},
          {"CN", "C1", "OB1", 10, -5000},
          {"DN", "D1", "X", 45, 700}},
         true,
         {{"D1", 2, 700}, {"OB1", 5, 20000}},
         {0, 700, 0, 0, 20000}},
        {"a balance of 0.00 with an open bill is omitted when asked",
         {{"BL", "B1", "", 100, 50000}, {"RT", "R1", "", 3, -50000}},
         true,
         {},
         {-50000, 0, 0, 50000, 0}},
        {"and listed when not",
         {{"BL", "B1", "", 100, 50000}, {"RT", "R1", "", 3, -50000}},
         false,
         {{"B1", 4, 50000}},
         {-50000, 0, 0, 50000, 0}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // A debtor of its own for each case, A0, A1 and so on, keeps the ledgers of earlier cases
        // out of the result.
        const QString code = QStringLiteral("A%1").arg(i);
        const qint64 debtor = addTenant({qPrintable(code)});
        for (const Entry& e : c.ledger)
            post(debtor, asAt, e);
        ReportCriteria criteria = onDebtor(code, asAt);
        criteria.omitNegativeBalances = c.omit;
        // With no row to list, the ageing report refuses instead of returning an empty one.
        if (c.ageing.empty()) {
            EXPECT_THROW(prepare(module::kPrintAgeingAnalysisReport, criteria), Refusal);
        } else {
            const PreparedReport ageing = prepare(module::kPrintAgeingAnalysisReport, criteria);
            EXPECT_EQ(ageingRows(ageing.rows()), c.ageing);
        }

        // Prepared even after a refused ageing report: omitNegativeBalances does not drop the
        // debtor from the statement.
        const PreparedReport statement = prepare(module::kPrintDebtorStatementOfAccounts, criteria);
        const ReportRows& ages = statement.companions.at(QStringLiteral("pDbstmtage")).rows;
        ASSERT_EQ(ages.rows.size(), 1u);
        EXPECT_EQ(spread(ages, 0), c.statement);
        Cents stored{};
        for (int b = 0; b < 5; ++b)
            stored[size_t(b)] =
                integer(QStringLiteral("SELECT age%1 FROM stmtage WHERE drcode=:c").arg(b + 1),
                        {{":c", code}});
        EXPECT_EQ(stored, c.statement);
        // agettl is the plain balance, so the buckets must add up to it: 500.00 - 200.00 + 300.00
        // - 300.00 gives 300.00 in the first case.
        qint64 balance = 0;
        for (const Entry& e : c.ledger)
            balance += e.cents;
        EXPECT_EQ(integer("SELECT agettl FROM stmtage WHERE drcode=:c", {{":c", code}}), balance);
    }
    EXPECT_EQ(text("SELECT str1 FROM repctrl WHERE reportname='drage'"),
              "Debtors' Ageing Analysis As At 15/03/2013");
    EXPECT_EQ(text("SELECT str1 FROM repctrl WHERE reportname='drlgr'"),
              "STATEMENT OF ACCOUNTS AS AT 15/03/2013");
}

TEST_F(TenantReportsTest, LedgerAndStatementBringTheEarlierRowsForwardPerDebtor) {
    const QDate asAt(2024, 6, 30);
    // Added before E1 yet expected after it, which shows that rows follow the code and not the
    // order of entry.
    const qint64 late = addTenant({"L1"});
    const qint64 early = addTenant({"E1"});
    post(late, asAt, {"BL", "B1", "", 60, 10000});  // 01/05
    post(late, asAt, {"RT", "R1", "B1", 40, -4000});
    post(late, asAt, {"BL", "B2", "", 10, 10000});  // 20/06
    post(late, asAt, {"RT", "R2", "B2", 20, -2500});
    post(early, asAt, {"BL", "B3", "", 100, 700});

    ReportCriteria c;
    c.from = QDate(2024, 6, 1);
    c.to = asAt;
    const PreparedReport ledger = prepare(module::kPrintDebtorsLedger, c);
    const ReportRows& rows = ledger.rows();
    std::vector<std::string> seen;
    for (size_t r = 0; r < rows.rows.size(); ++r)
        seen.push_back(
            field(rows, r, "drcode") + " " + field(rows, r, "ref") + " " +
            rows.rows[r][size_t(rows.fieldIndex("amt"))].value<Money>().toEdit().toStdString());
    // Entries before 01/06 collapse into one line per debtor: 100.00 less 40.00 gives L1 60.00. E1
    // has nothing in June and still gets its forward line. The rest follow by date, so R2 of 10/06
    // comes before B2 of 20/06, the bill it settles.
    EXPECT_EQ(seen, (std::vector<std::string>{"E1 *B/Forward 7.00", "L1 *B/Forward 60.00",
                                              "L1 R2 -25.00", "L1 B2 100.00"}));
    EXPECT_EQ(text("SELECT str1 FROM repctrl WHERE reportname='drlgr'"),
              "Debtors' Ledger From 01/06/2024 To 30/06/2024");

    // The statement lists the month of its date and ages the whole history.
    c.from = QDate(1980, 1, 1);
    const PreparedReport statement = prepare(module::kPrintDebtorStatementOfAccounts, c);
    EXPECT_EQ(statement.rows().rows.size(), 4u);
    const ReportRows& ages = statement.companions.at(QStringLiteral("pDbstmtage")).rows;
    // Row 1 is L1. B2 less R2 leaves 75.00 in bucket 1, and B1 less R1 leaves 60.00 at exactly 60
    // days, the last day of bucket 2.
    EXPECT_EQ(spread(ages, 1), (Cents{7500, 6000, 0, 0, 0}));
    EXPECT_EQ(spread(ages, 0), (Cents{0, 0, 0, 700, 0}));
}

TEST_F(TenantReportsTest, RemindersFollowTheirPathLetterTypeAndBalance) {
    const QDate asAt(2024, 5, 15);
    const qint64 r1 = addTenant({"R1", 15, "1", true});
    post(r1, asAt, {"BL", "B1", "", 75, 40000});
    post(r1, asAt, {"BL", "B2", "", 20, 30000});
    post(addTenant({"R0", 5, "2", false}), asAt, {"BL", "B3", "", 40, 8000});
    post(addTenant({"R2", 20, "2", true}), asAt, {"BL", "B4", "", 90, 10000});
    // R3 has an open bill, but its receipt names no bill and brings the balance to zero, so no
    // reminder is expected.
    const qint64 r3 = addTenant({"R3", 1, "1", false});
    post(r3, asAt, {"BL", "B5", "", 100, 50000});
    post(r3, asAt, {"RT", "R5", "", 2, -50000});
    // No letter type, so no reminder despite 900.00 owed; the circular mark alone puts R4 in the
    // circulars.
    post(addTenant({"R4", 1, "", true}), asAt, {"BL", "B6", "", 100, 90000});
    post(addTenant({"R5", 10, "2", false}), asAt, {"BL", "B7", "", 10, 5000});
    // A debtor of another client beyond the range asked for.
    const qint64 other = addClient("ZED");
    const qint64 z = addDebtor(other, "Z1", "Zed Tenant");
    db().execute("UPDATE ardata SET circular=1 WHERE record=:r", {{":r", z}});

    struct Case {
        const char* what;
        bool dueDay;
        int days;
        bool circulars;
        std::vector<std::string> letters;  // drcode:amount owed
    };
    // By due day, reminderDays is ignored and the whole balance is shown; R2, due on the 20th, is
    // left out. By age, just the groups old enough count: at 60 days R1 shows the 400.00 of 75
    // days and not the 300.00 of 20. Circulars skip the client range, which is how Z1 gets in, and
    // carry no amount.
    const std::vector<Case> cases = {
        {"due day 15 on 15/05: whole balances of the debtors due by the 15th, type 1 first",
         true,
         60,
         false,
         {"R1:700.00", "R0:80.00", "R5:50.00"}},
        {"60 days or more", false, 60, false, {"R1:400.00", "R2:100.00"}},
        {"any age", false, 0, false, {"R1:700.00", "R0:80.00", "R2:100.00", "R5:50.00"}},
        {"circulars to every debtor marked, whatever the ranges",
         true,
         60,
         true,
         {"R1:", "R2:", "R4:", "Z1:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportCriteria criteria;
        criteria.clientFrom = criteria.clientTo = QStringLiteral("OWNER");
        criteria.from = QDate(1980, 1, 1);
        criteria.to = asAt;
        criteria.reminderDueDay = c.dueDay;
        criteria.reminderDays = c.days;
        criteria.circulars = c.circulars;
        const PreparedReport letters = prepare(module::kPrintReminderLettersCirculars, criteria);
        const ReportRows& rows = letters.rows();
        std::vector<std::string> seen;
        for (size_t r = 0; r < rows.rows.size(); ++r) {
            const QVariant owed = rows.rows[r][size_t(rows.fieldIndex("amtttl"))];
            seen.push_back(field(rows, r, "drcode") + ":" +
                           (owed.isValid() ? owed.value<Money>().toEdit().toStdString() : ""));
        }
        EXPECT_EQ(seen, c.letters);
        // R1 comes first in each of these cases and has nothing older than 90 days, so its first
        // three buckets make up the amount: 300.00 + 0.00 + 400.00 when the whole balance is
        // shown. Circulars have no amount to compare.
        if (!c.circulars) {
            const Cents first = spread(rows, 0);
            EXPECT_EQ(first[0] + first[1] + first[2], cents(rows, 0, QStringLiteral("amtttl")));
        }
    }
    EXPECT_EQ(templateFileOf(*findReport(module::kPrintReminderLettersCirculars), {}),
              "repRmd.rtm");
    ReportCriteria circulars;
    circulars.circulars = true;
    EXPECT_EQ(templateFileOf(*findReport(module::kPrintReminderLettersCirculars), circulars),
              "repCirc.rtm");
}

// Every row of the tables a print must leave alone.
QByteArray booksDigest(Database& db) {
    return tablesDigest(db, demoTables());
}

TEST_F(TenantReportsTest, AgesEqualAnIndependentReadingOfTheLedgerAndPrintsLeaveTheBooksAlone) {
    DemoOptions office;
    office.clients = 3;
    office.debtors = 30;
    office.months = 4;
    office.seed = 11;
    office.firstMonth = QDate(2024, 1, 1);
    buildDemoOffice(db(), office);
    const QByteArray before = booksDigest(db());
    const QDate asAt(2024, 4, 20);

    // (client, debtor, bucket 1-5) -> cents, read from the ledger without the
    // report's code: open groups for the analysis, every group (the rest in the
    // youngest) for the statement.
    std::map<std::tuple<std::string, std::string, int>, qint64> open, whole;
    // A charge groups under its own ref, another entry under its ref2 or, when that is blank, its
    // own ref. min(a.date) ages the group by its oldest entry, and the date condition drops
    // entries after the as-at date.
    Query q = db().query(
        "SELECT c.code, b.code, sum(a.amt), min(a.date) "
        "FROM arledger a JOIN ardata b ON b.record=a.arprecno JOIN client c ON c.record=b.clrecno "
        "WHERE a.date<=:asAt GROUP BY a.arprecno, b.code, c.code, "
        "CASE WHEN a.trantype IN ('BL','DROB','DN') THEN a.ref "
        "WHEN coalesce(a.ref2,'')='' THEN a.ref ELSE a.ref2 END",
        {{":asAt", asAt}});
    // Each limit belongs to the younger bucket: 30 days gives 1, 31 gives 2, 120 gives 4 and 121
    // gives 5.
    const auto bucketOf = [&](QDate oldest) {
        const qint64 days = oldest.daysTo(asAt);
        return days <= 30 ? 1 : days <= 60 ? 2 : days <= 90 ? 3 : days <= 120 ? 4 : 5;
    };
    while (q.next()) {
        const std::string cl = q.text(0).toStdString(), dr = q.text(1).toStdString();
        const qint64 total = q.integer(2);
        const int bucket = bucketOf(q.date(3));
        if (total > 0)
            open[{cl, dr, bucket}] += total;
        // A group with nothing left to pay goes to bucket 1 whatever its age. Adding is needed
        // because several groups of one debtor can share a bucket.
        whole[{cl, dr, total > 0 ? bucket : 1}] += total;
    }
    // Without this, two empty maps would compare equal and the test would prove nothing.
    ASSERT_FALSE(open.empty());

    ReportCriteria c;
    c.from = QDate(1980, 1, 1);
    c.to = asAt;
    // The query above does not look at a debtor's balance, so debtors with a zero or negative one
    // must stay in the report.
    c.omitNegativeBalances = false;
    const PreparedReport analysis = prepare(module::kPrintAgeingAnalysisReport, c);
    const ReportRows& ageing = analysis.rows();
    std::map<std::tuple<std::string, std::string, int>, qint64> listed;
    for (size_t r = 0; r < ageing.rows.size(); ++r) {
        for (int b = 1; b <= 5; ++b) {
            const QVariant v =
                ageing.rows[r][size_t(ageing.fieldIndex(QStringLiteral("age%1").arg(b)))];
            if (v.isValid())
                listed[{field(ageing, r, "clcode"), field(ageing, r, "drcode"), b}] +=
                    v.value<Money>().cents();
        }
    }
    EXPECT_EQ(listed, open);

    // Run for what it writes to stmtage; the returned report is not used.
    prepare(module::kPrintDebtorStatementOfAccounts, c);
    std::map<std::tuple<std::string, std::string, int>, qint64> stored;
    Query s = db().query("SELECT clcode, drcode, age1, age2, age3, age4, age5 FROM stmtage");
    while (s.next()) {
        for (int b = 1; b <= 5; ++b) {
            // Columns 0 and 1 are the codes, so age1 is column 2, hence b + 1. Zero buckets are
            // left out of the map.
            if (s.integer(b + 1) != 0)
                stored[{s.text(0).toStdString(), s.text(1).toStdString(), b}] = s.integer(b + 1);
        }
    }
    // Sums in a bucket can cancel, for example a 50.00 bill and an unapplied receipt of -50.00,
    // and stored has no zero entries.
    std::erase_if(whole, [](const auto& kv) { return kv.second == 0; });
    EXPECT_EQ(stored, whole);

    prepare(module::kPrintDebtorsLedger, c);
    c.reminderDueDay = false;
    c.reminderDays = 30;
    prepare(module::kPrintReminderLettersCirculars, c);
    EXPECT_EQ(booksDigest(db()), before);
}

}  // namespace
