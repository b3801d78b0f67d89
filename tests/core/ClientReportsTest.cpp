/*
 * Checks four client reports: ledger, outstanding accounts, statement of account, and income and
 * expenses. The tests write rows straight into the ledgers, call prepare, and compare the prepared
 * rows, as they would be shown, with expected lines of text. They also read repctrl, where the
 * headings are stored, and sumos, which the outstanding report fills. Two smaller tests check the
 * functions that sort amounts into buckets, and the last one that printing changes no books.
 * Amounts go in as cents and come out as formatted money.
 */
#include "tests/core/DocumentFixture.h"

#include "data/DateUtil.h"
#include "data/ModuleCodes.h"
#include "reports/ClientStatementReport.h"
#include "reports/OutstandingReport.h"
#include "reports/ReportPreparation.h"

namespace {

class ClientReportsTest : public DocumentFixture {
  protected:
    static inline const QDate kJune{2024, 6, 1};

    PreparedReport prepare(qint64 code, const ReportCriteria& criteria) {
        return prepareReport(db(), {code, criteria, kProgramDate, QStringLiteral("Harbour Lane")});
    }

    // One client code serves as both ends of the range, so the report covers that client alone;
    // without a code it covers all clients. An empty start date is passed for reports that work
    // out their own start.
    static ReportCriteria period(QDate from, QDate to, const QString& clients = {}) {
        ReportCriteria c;
        c.clientFrom = c.clientTo = clients;
        c.from = from;
        c.to = to;
        return c;
    }

    // No document stands behind the entry, so a test can choose date and amounts freely.
    void clientEntry(qint64 client, QDate date, const QString& desc, qint64 debit, qint64 credit) {
        db().execute(
            "INSERT INTO cledger (clrecno, date, \"desc\", debit, credit, trantype) "
            "VALUES (:c, :d, :desc, :dr, :cr, 'CL')",
            {{":c", client},
             {":d", date},
             {":desc", desc},
             {":dr", QVariant::fromValue(cents(debit))},
             {":cr", QVariant::fromValue(cents(credit))}});
    }

    // The amount is signed: positive adds to the debt, negative lowers it. The reference is made
    // of type and date, so a BL of 2 June becomes BL0602 and can be recognised in the expected
    // lines.
    void debtorEntry(qint64 debtor, QDate date, const QString& type, qint64 amt) {
        db().execute(
            "INSERT INTO arledger (arprecno, ref, date, amt, trantype, tranrecno) "
            "VALUES (:a, :ref, :d, :amt, :t, 0)",
            {{":a", debtor},
             {":ref", type + date.toString("MMdd")},
             {":d", date},
             {":amt", QVariant::fromValue(cents(amt))},
             {":t", type}});
    }

    // The parameter account hides the method of that name, which is why the call below goes
    // through this.
    void accountEntry(const QString& account, qint64 client, QDate date, const QString& type,
                      qint64 debit, qint64 credit) {
        db().execute(
            "INSERT INTO acledger (acrecno, clrecno, date, debit, credit, trantype) "
            "VALUES (:ac, :c, :d, :dr, :cr, :t)",
            {{":ac", this->account(account)},
             {":c", client},
             {":d", date},
             {":dr", QVariant::fromValue(cents(debit))},
             {":cr", QVariant::fromValue(cents(credit))},
             {":t", type}});
    }

    static QString shown(const QVariant& v, FieldType type) {
        // A cell without a value shows as empty text, so it can be told from an amount of 0.00.
        if (!v.isValid())
            return {};
        if (type == FieldType::Money)
            return v.value<Money>().toDisplay();
        if (type == FieldType::Date)
            return displayDate(v.toDate());
        return v.toString();
    }

    // The chosen fields of every row, as shown, joined by "|".
    static std::vector<std::string> lines(const ReportRows& rows, const QStringList& fields) {
        std::vector<std::string> out;
        for (const std::vector<QVariant>& row : rows.rows) {
            QStringList cells;
            for (const QString& f : fields) {
                // An unknown field fails the test but still yields an empty cell, so the row is
                // not read at a negative index.
                const int c = rows.fieldIndex(f);
                EXPECT_GE(c, 0) << f.toStdString();
                cells << (c < 0 ? QString() : shown(row[size_t(c)], rows.fields[size_t(c)].type));
            }
            out.push_back(cells.join(QLatin1Char('|')).toStdString());
        }
        return out;
    }

    // Gives the stored values unformatted, so money appears in cents: 86000 where lines gives
    // 860.00.
    std::vector<std::string> tableLines(const QString& sql) {
        Query q = db().query(sql);
        std::vector<std::string> out;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c)
                cells << q.text(c);
            out.push_back(cells.join(QLatin1Char('|')).toStdString());
        }
        return out;
    }
};

// Entries before the period are summed into one *B/Forward line dated on its first day: 1,000.00 -
// 300.00 = 700.00 for OWNER. The running balance goes on from there, 700.00 - 200.00 + 50.00 =
// 550.00, and starts afresh for the next client. EARLY has nothing in the period but still gets
// its line; LATE has nothing before it and gets none. The entry of 1 July is left out.
TEST_F(ClientReportsTest, ClientLedgerLeadsEachClientWithItsBroughtForwardAndRunsTheBalance) {
    const qint64 early = addClient("EARLY");
    const qint64 late = addClient("LATE");
    clientEntry(client, {2024, 5, 10}, "Collected", 100000, 0);
    clientEntry(client, {2024, 5, 20}, "Paid out", 0, 30000);
    // Entered before the one of 5 June, to show that the report goes by date and not by order of
    // entry.
    clientEntry(client, {2024, 6, 20}, "Repairs", 5000, 0);
    clientEntry(client, {2024, 6, 5}, "Rent paid", 0, 20000);
    clientEntry(client, {2024, 7, 1}, "Next month", 999, 0);
    clientEntry(early, {2024, 4, 1}, "Only before", 12345, 0);
    clientEntry(late, {2024, 6, 10}, "Fee", 0, 700);

    const PreparedReport report =
        prepare(module::kPrintClientsLedger, period(kJune, {2024, 6, 30}));
    EXPECT_EQ(lines(report.rows(), {"code", "date", "desc", "debit", "credit", "bal", "runbal"}),
              (std::vector<std::string>{
                  "EARLY|01/06/2024|*B/Forward|123.45|0.00|123.45|123.45",
                  "LATE|10/06/2024|Fee|0.00|7.00|-7.00|-7.00",
                  "OWNER|01/06/2024|*B/Forward|1,000.00|300.00|700.00|700.00",
                  "OWNER|05/06/2024|Rent paid|0.00|200.00|-200.00|500.00",
                  "OWNER|20/06/2024|Repairs|50.00|0.00|50.00|550.00",
              }));
    EXPECT_EQ(text("SELECT str1 FROM repctrl WHERE reportname='cledger'"),
              "Client Ledger From 01/06/2024 To 30/06/2024");
}

// The report covers the month of the given date up to that day. Entries before 1 June become one
// arrears line, 1,000.00 - 400.00 = 600.00, and those of the month follow one by one. In sumos
// each debtor gets one row with the amounts summed by kind, and os is their total.
TEST_F(ClientReportsTest, OutstandingAccountsSumEachDebtorIntoSumosAsItsLedgerReads) {
    const qint64 second = addDebtor(client, "T2", "Tenant Two");
    const qint64 zeta = addDebtor(addClient("ZETA"), "Z1", "Zeta Tenant");
    debtorEntry(debtor, {2024, 5, 1}, "BL", 100000);
    debtorEntry(debtor, {2024, 5, 15}, "RT", -40000);
    // Falls on the first day of the month, so it is listed in the month and not counted into the
    // arrears.
    debtorEntry(debtor, {2024, 6, 1}, "DROB", 25000);
    debtorEntry(debtor, {2024, 6, 2}, "BL", 50000);
    debtorEntry(debtor, {2024, 6, 10}, "RT", -30000);
    debtorEntry(debtor, {2024, 6, 12}, "CN", -5000);
    debtorEntry(debtor, {2024, 6, 15}, "DN", 7000);
    debtorEntry(debtor, {2024, 6, 16}, "BF", 1000);
    // Lies in the same month but after the report's date, so it must not be counted.
    debtorEntry(debtor, {2024, 6, 28}, "BL", 99);
    debtorEntry(second, {2024, 4, 1}, "BL", 80000);
    debtorEntry(zeta, {2024, 6, 3}, "BL", 1234);
    // A row left by some earlier print; the report has to clear it before it writes its own.
    db().execute("INSERT INTO sumos (clcode, drcode, os) VALUES ('OLD', 'X', 1)");

    const QDate date{2024, 6, 25};
    const PreparedReport owner =
        prepare(module::kPrintOutstandingAccounts, period({}, date, QStringLiteral("OWNER")));
    // The sort order puts the arrears line, A, before the entries of the month, B. The arrears
    // line has no transaction type.
    EXPECT_EQ(lines(owner.rows(), {"drcode", "date", "ref", "trantype", "amt", "sortorder"}),
              (std::vector<std::string>{
                  "T1|01/06/2024|*Arrears B/F||600.00|A",
                  "T1|01/06/2024|DROB0601|DROB|250.00|B",
                  "T1|02/06/2024|BL0602|BL|500.00|B",
                  "T1|10/06/2024|RT0610|RT|-300.00|B",
                  "T1|12/06/2024|CN0612|CN|-50.00|B",
                  "T1|15/06/2024|DN0615|DN|70.00|B",
                  "T1|16/06/2024|BF0616|BF|10.00|B",
                  "T2|01/06/2024|*Arrears B/F||800.00|A",
              }));
    EXPECT_EQ(text("SELECT str1 FROM repctrl WHERE reportname='outstanding'"),
              "SUMMARY OF BILLINGS, RECEIPTS, ADJUSTMENTS AND OUTSTANDING ACCOUNTS FOR THE MONTH "
              "OF JUNE 2024");

    // Brought forward holds the arrears, the opening balance and the balance
    // carried in the month; a debtor with only earlier entries owes its arrears.
    const std::vector<std::string> expected = {
        "OWNER|T1|860.00|500.00|-300.00|-50.00|70.00|1,080.00",
        "OWNER|T2|800.00|0.00|0.00|0.00|0.00|800.00",
    };
    const QStringList fields = {"clcode", "drcode", "bf", "bill", "rct", "cn", "dn", "os"};
    // The prepared report carries its own copy of the summary, which must agree with the table.
    EXPECT_EQ(lines(owner.companions.at("pDbsumos").rows, fields), expected);
    EXPECT_EQ(tableLines("SELECT clcode, drcode, bf, bill, rct, cn, dn, os FROM sumos "
                         "ORDER BY clcode, drcode"),
              (std::vector<std::string>{"OWNER|T1|86000|50000|-30000|-5000|7000|108000",
                                        "OWNER|T2|80000|0|0|0|0|80000"}));
    // Sums the debtors' ledger directly up to the report's date, as a check on os that does not
    // depend on the buckets.
    EXPECT_EQ(tableLines("SELECT c.code, b.code, sum(a.amt) FROM arledger a "
                         "JOIN ardata b ON a.arprecno=b.record JOIN client c ON b.clrecno=c.record "
                         "WHERE a.date<='2024-06-25' AND c.code='OWNER' GROUP BY c.code, b.code "
                         "ORDER BY c.code, b.code"),
              tableLines("SELECT clcode, drcode, os FROM sumos ORDER BY clcode, drcode"));

    // Another print overwrites the shared table; the first keeps its own rows.
    prepare(module::kPrintOutstandingAccounts, period({}, date, QStringLiteral("ZETA")));
    // The rows of OWNER are gone from the table, replaced by the one of ZETA.
    EXPECT_EQ(tableLines("SELECT clcode, drcode, bill FROM sumos"),
              std::vector<std::string>{"ZETA|Z1|1234"});
    EXPECT_EQ(lines(owner.companions.at("pDbsumos").rows, fields), expected);
}

TEST_F(ClientReportsTest, OutstandingBucketsFollowTheTransactionType) {
    using B = OutstandingBucket;
    // The empty type is that of the arrears line. CL and CLOB have no column of their own and are
    // counted with the debit notes.
    const std::vector<std::pair<const char*, B>> cases = {
        {"", B::BroughtForward}, {"BF", B::BroughtForward}, {"DROB", B::BroughtForward},
        {"BL", B::Bills},        {"RT", B::Receipts},       {"CN", B::CreditNotes},
        {"DN", B::DebitNotes},   {"CL", B::DebitNotes},     {"CLOB", B::DebitNotes},
    };
    for (const auto& [type, bucket] : cases)
        EXPECT_EQ(outstandingBucket(QLatin1String(type)), bucket) << type;
}

// Each client gets a block of 22 lines built from its bank entries, where a debit is money in and
// a credit money out. For OWNER, May leaves 1,000.00 - 200.00 = 800.00. June brings in 200.00 +
// 525.00 = 725.00 and takes out 300.00 + 100.00 + 20.00 = 420.00, so 800.00 + 725.00 - 420.00 =
// 1,105.00 is retained.
TEST_F(ClientReportsTest, ClientStatementPrintsTheSevenBucketsOfTheBankRowsPerClient) {
    const qint64 early = addClient("EARLY");
    accountEntry("BANK", client, {2024, 5, 10}, "RT", 100000, 0);
    accountEntry("BANK", client, {2024, 5, 12}, "CL", 0, 20000);
    accountEntry("BANK", client, {2024, 6, 3}, "RT", 50000, 0);
    accountEntry("BANK", client, {2024, 6, 4}, "RT", 2500, 0);
    accountEntry("BANK", client, {2024, 6, 5}, "CL", 20000, 0);
    // An entry of zero must find a bucket without changing a sum.
    accountEntry("BANK", client, {2024, 6, 6}, "CL", 0, 0);
    accountEntry("BANK", client, {2024, 6, 7}, "CL", 0, 30000);
    accountEntry("BANK", client, {2024, 6, 8}, "CON", 0, 10000);
    accountEntry("BANK", client, {2024, 6, 9}, "DN", 0, 2000);
    // Not a bank entry: if it were counted, 999.99 would turn up in the payments.
    accountEntry("RENT", client, {2024, 6, 9}, "BL", 0, 99999);
    accountEntry("BANK", early, {2024, 3, 1}, "RT", 4000, 0);

    const PreparedReport report =
        prepare(module::kPrintClientsStatementOfAccounts, period({}, {2024, 6, 30}));
    const std::vector<std::string> rows = lines(report.rows(), {"clcode", "desc", "camt"});
    // Two blocks of 22 lines. The checks below use fixed positions in the list, so a wrong size
    // has to stop the test here.
    ASSERT_EQ(rows.size(), 44u);
    const std::string rule(20, '-');
    // EARLY sorts before OWNER and takes the first 22 lines, so OWNER's block begins at index 22.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 22, rows.end()),
              (std::vector<std::string>{
                  "OWNER|Balance B/F From Last Month|800.00",
                  "OWNER||" + rule,
                  "OWNER||800.00",
                  "OWNER|Add: Receipts|",
                  "OWNER||" + rule,
                  "OWNER|Receipts From Client|200.00",
                  "OWNER|Receipts From Debtors|525.00",
                  "OWNER|Other Receipts|0.00",
                  "OWNER||" + rule,
                  "OWNER||725.00",
                  "OWNER||" + rule,
                  "OWNER||1,525.00",
                  "OWNER|Less: Payments|",
                  "OWNER||" + rule,
                  "OWNER|Payments To Client|-300.00",
                  "OWNER|Payments To Contractors|-100.00",
                  "OWNER|Other Payments|-20.00",
                  "OWNER||" + rule,
                  "OWNER||-420.00",
                  "OWNER||" + rule,
                  "OWNER|Amount Retained|1,105.00",
                  "OWNER||============",
              }));
    // A client with only a balance brought forward gets the whole block.
    EXPECT_EQ(rows[0], "EARLY|Balance B/F From Last Month|40.00");
    // The blocks have the same layout, so index 5 is the line that reads Receipts From Client in
    // the list above, and index 20 is Amount Retained.
    EXPECT_EQ(rows[5], "EARLY|Receipts From Client|0.00");
    EXPECT_EQ(rows[20], "EARLY|Amount Retained|40.00");
    EXPECT_EQ(lines(report.rows(), {"accode", "acname"})[22], "BANK|Bank Account");
    EXPECT_EQ(text("SELECT str1 FROM repctrl WHERE reportname='clstmt'"),
              "STATEMENT OF ACCOUNT FOR THE MONTH OF JUNE 2024");
}

// Sort order decides first: A is the balance brought forward, B holds receipts and C the rest.
// Within C the sign matters for CL, where 1 cent is a receipt from the client while 0 and -1 are
// payments to it. CON and DN are placed by type alone, so a DN of +500 still counts as a payment.
TEST_F(ClientReportsTest, StatementBucketsFollowSortOrderTypeAndSign) {
    using B = StatementBucket;
    struct Case {
        const char* sortorder;
        const char* type;
        qint64 cents;
        B bucket;
    };
    const std::vector<Case> cases = {
        {"A", "", 500, B::BroughtForward},
        {"B", "RT", 500, B::ReceiptsFromDebtors},
        {"B", "XX", 500, B::OtherReceipts},
        {"C", "CL", 1, B::ReceiptsFromClient},
        {"C", "CL", -1, B::PaymentsToClient},
        {"C", "CL", 0, B::PaymentsToClient},
        {"C", "CON", -500, B::PaymentsToContractors},
        {"C", "DN", 500, B::OtherPayments},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            statementBucket(QLatin1String(c.sortorder), QLatin1String(c.type), cents(c.cents)),
            c.bucket)
            << c.sortorder << c.type << c.cents;
    }
}

// The fiscal year starts in month fiscal1 of curryear and fills twelve columns and a total.
// Credits count as plus and debits as minus, so the repairs of 200.00 show as -200.00. An account
// without entries in the year gets no row, which is why SERV is missing from the year that starts
// in July.
TEST_F(ClientReportsTest, IncomeAndExpensesSpreadTheFiscalYearOverTwelveColumns) {
    // REPA is marked for the report with incexp 1; NOSUM has 0 and must stay out although it has
    // an entry in both years.
    db().execute(
        "INSERT INTO account (code, name, incexp, actype) VALUES "
        "('REPA', 'Repairs', 1, 'EX'), ('NOSUM', 'Not summarised', 0, 'IN')");
    accountEntry("RENT", client, {2024, 7, 15}, "BL", 0, 100000);
    accountEntry("RENT", client, {2025, 6, 10}, "BL", 0, 50000);
    // One day before a year that starts in July, so it counts only in the calendar year, where it
    // makes RENT 7.77 + 1,000.00 = 1,007.77.
    accountEntry("RENT", client, {2024, 6, 30}, "BL", 0, 777);
    // Debit and credit cancel out, so August stays at 0.00.
    accountEntry("RENT", client, {2024, 8, 1}, "BL", 300, 300);
    accountEntry("SERV", client, {2024, 1, 20}, "BL", 0, 3000);
    accountEntry("REPA", client, {2024, 12, 5}, "CL", 20000, 0);
    accountEntry("NOSUM", client, {2024, 8, 1}, "BL", 0, 5000);
    accountEntry("BANK", client, {2024, 8, 1}, "RT", 5000, 0);

    struct Case {
        int fiscal1;
        const char* first;
        const char* last;
        const char* yearEnd;
        std::vector<std::string> rows;
    };
    // Income, A, comes before expenses, B, whatever the codes: SERV stands above REPA. December is
    // the sixth column of a year from July and the twelfth of a year from January, and the repairs
    // move with it.
    const std::vector<Case> cases = {
        {7,
         "Jul 2024",
         "Jun 2025",
         "JUNE 2025",
         {"RENT|A|1,000.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|500.00|1,500.00",
          "REPA|B|0.00|0.00|0.00|0.00|0.00|-200.00|0.00|0.00|0.00|0.00|0.00|0.00|-200.00"}},
        {1,
         "Jan 2024",
         "Dec 2024",
         "DECEMBER 2024",
         {"RENT|A|0.00|0.00|0.00|0.00|0.00|7.77|1,000.00|0.00|0.00|0.00|0.00|0.00|1,007.77",
          "SERV|A|30.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|30.00",
          "REPA|B|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-200.00|-200.00"}},
    };
    QStringList fields = {"accode", "sortorder"};
    for (int k = 1; k <= 12; ++k)
        fields << QStringLiteral("mon%1").arg(k);
    fields << QStringLiteral("monttl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fiscal1);
        db().execute("UPDATE prefer SET fiscal1=:f, curryear=2024", {{":f", c.fiscal1}});
        // The date given lies before the year that starts in July, yet the columns do not shift:
        // the year comes from prefer, and this date is stored as the report date.
        const PreparedReport report =
            prepare(module::kPrintIncomeAndExpensesReport, period({}, {2024, 3, 1}));
        EXPECT_EQ(lines(report.rows(), fields), c.rows);
        EXPECT_EQ(text("SELECT sstr1 FROM repctrl WHERE reportname='incexp'"), c.first);
        EXPECT_EQ(text("SELECT sstr12 FROM repctrl WHERE reportname='incexp'"), c.last);
        EXPECT_EQ(text("SELECT str1 FROM repctrl WHERE reportname='incexp'"),
                  std::string("INCOME AND EXPENSES REPORT FOR THE YEAR ENDED ") + c.yearEnd);
        EXPECT_EQ(text("SELECT repdate FROM repctrl WHERE reportname='incexp'"), "2024-03-01");
    }
}

// Fills documents and ledgers, prints the four reports and compares the contents of the tables
// before and after.
TEST_F(ClientReportsTest, PrintingLeavesTheBooksAsTheyWere) {
    const qint64 acc = account("BANK");
    addDocument("bill", debtor, "B0001", {{0, "Rent", 120000, account("RENT")}}, 120000);
    addDocument("rct", debtor, "R0001", {{0, "B0001", 50000, acc}}, 50000);
    debtorEntry(debtor, {2024, 6, 2}, "BL", 120000);
    debtorEntry(debtor, {2024, 6, 9}, "RT", -50000);
    accountEntry("BANK", client, {2024, 6, 9}, "RT", 50000, 0);
    accountEntry("RENT", client, {2024, 6, 2}, "BL", 0, 120000);
    clientEntry(client, {2024, 6, 9}, "Collected", 0, 50000);
    // Sets the year so that the income and expenses report finds the entries of June; the loop
    // below expects rows from each report.
    db().execute("UPDATE prefer SET curryear=2024");

    // Each row is led by its table's name, and ordering by record makes two snapshots comparable
    // line by line. The tables sumos and repctrl are not among them, since printing writes to
    // those.
    const auto books = [this] {
        std::vector<std::string> all;
        for (const char* table :
             {"arledger", "acledger", "cledger", "bill", "billdet", "rct", "rctdet", "cn", "cndet",
              "dn", "dndet", "cltran", "client", "ardata", "account", "prefer"}) {
            const std::vector<std::string> rows = tableLines(
                QStringLiteral("SELECT '%1', * FROM %1 ORDER BY record").arg(QLatin1String(table)));
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    };
    const std::vector<std::string> before = books();
    for (qint64 code :
         {module::kPrintClientsLedger, module::kPrintOutstandingAccounts,
          module::kPrintClientsStatementOfAccounts, module::kPrintIncomeAndExpensesReport}) {
        // A report without rows would leave the books alone without proving much, so each one must
        // have something to print.
        EXPECT_FALSE(prepare(code, period(kJune, {2024, 6, 30})).rows().empty()) << code;
    }
    EXPECT_EQ(books(), before);
}

}  // namespace
