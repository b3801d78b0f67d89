/*
 * Fills an empty office with invented clients and debtors, then with opening balances. Entries are
 * built as JSON from random picks and go through the master data import in batches, each batch in
 * its own transaction. The stored records are then read back, because later steps need the record
 * numbers the database gave, and each debtor gets a paying habit. Opening balances are built and
 * checked row by row first and written together afterwards. The generator is shared by all these
 * steps, so adding, removing or reordering a draw changes everything that follows for the same
 * seed.
 */
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "debtors/OpeningBalanceList.h"
#include "demo/DemoOffice.h"
#include "demo/DemoSteps.h"
#include "masters/MasterImport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <array>

namespace {

constexpr std::array kSurnames = {"Abbott", "Baker",  "Carter", "Dawson",  "Ellis",  "Fraser",
                                  "Grant",  "Hughes", "Irving", "Jensen",  "Keller", "Lambert",
                                  "Morgan", "Norris", "Osborn", "Palmer",  "Quinn",  "Reid",
                                  "Sutton", "Thorne", "Upton",  "Vaughan", "Walsh",  "Young"};
constexpr std::array kGiven = {"Alice", "Ben",   "Clara", "David", "Emma",  "Frank",
                               "Grace", "Henry", "Iris",  "Jack",  "Karen", "Leo",
                               "Maya",  "Noah",  "Olive", "Paul",  "Rose",  "Sam"};
constexpr std::array kStreets = {"Harbour Road", "Mill Lane",     "Station Street", "Park Avenue",
                                 "Church Walk",  "Orchard Close", "King Street",    "Bridge Row"};
constexpr std::array kTowns = {"Northfield", "Eastbrook", "Westham", "Southport", "Kingsbury"};
constexpr std::array kBuildings = {"Court", "House", "Mansions", "Tower", "Plaza", "Gardens"};
constexpr std::array kMethods = {"13", "14", "23", "24"};
constexpr int kDebtorsPerImport = 500;

// Amounts are reckoned in whole cents and handed to the import as display text, so 800 cents
// becomes 8.00.
QString money(qint64 cents) {
    return Money::fromCents(cents).toDisplay();
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The index counts from 0 and the code from 1, padded to four digits: 0 gives CL0001 and 41 gives
// CL0042. Debtor entries use the same function to name their client, so the two must keep
// agreeing.
QString clientCode(int i) {
    return QStringLiteral("CL%1").arg(i + 1, 4, 10, QLatin1Char('0'));
}

void putInterest(QJsonObject& o, DemoRandom& r) {
    // pick returns a reference into the temporary array, which lives only to the end of the
    // statement, so the value has to be used up in that same statement.
    o[QStringLiteral("daysb4int")] = QString::number(r.pick(std::array{7, 14, 21, 30}));
    o[QStringLiteral("intpyear")] = money(r.pick(std::array{800, 1000, 1200, 1800}));
    o[QStringLiteral("whenint")] = QString::fromLatin1(r.pick(kMethods));
    o[QStringLiteral("minint4dn")] = money(r.pick(std::array{100, 500}));
    o[QStringLiteral("gracedays")] = QString::number(r.pick(std::array{0, 7, 14}));
}

QJsonObject clientEntry(int i, DemoRandom& r) {
    // Drawn once and reused for the trust, the property and the contact, so that the three names
    // agree.
    const QString surname = QString::fromLatin1(r.pick(kSurnames));
    QJsonObject o{
        {QStringLiteral("kind"), QStringLiteral("client")},
        {QStringLiteral("code"), clientCode(i)},
        {QStringLiteral("name"), surname + QStringLiteral(" Family Trust")},
        {QStringLiteral("propname"),
         surname + QLatin1Char(' ') + QString::fromLatin1(r.pick(kBuildings))},
        {QStringLiteral("add1"),
         QStringLiteral("%1 %2").arg(r.between(1, 240)).arg(QString::fromLatin1(r.pick(kStreets)))},
        {QStringLiteral("add2"), QString::fromLatin1(r.pick(kTowns))},
        {QStringLiteral("tel1"), QStringLiteral("03-%1").arg(r.between(2000000, 9999999))},
        {QStringLiteral("contact"),
         QString::fromLatin1(r.pick(kGiven)) + QLatin1Char(' ') + surname},
        {QStringLiteral("email"), QStringLiteral("owner%1@example.com").arg(i + 1)},
        {QStringLiteral("terms"), QString::number(r.pick(std::array{7, 14, 30}))},
        {QStringLiteral("stopint"), boolText(r.percent(10))}};
    // Clients get interest terms in every case; debtorEntry adds them to only some debtors.
    putInterest(o, r);
    return o;
}

QJsonObject item(const char* code, qint64 cents, bool interest, bool area) {
    return {{QStringLiteral("item"), QString::fromLatin1(code)},
            {QStringLiteral("amount"), money(cents)},
            {QStringLiteral("interest"), interest},
            {QStringLiteral("area"), area}};
}

// Rent is present on every debtor, from 800.00 to 5,000.00, so the list is never empty. The other
// items have independent chances, so a debtor can hold any mix of them.
QJsonArray standingItems(DemoRandom& r) {
    QJsonArray items{item("RENT", r.between(80, 500) * 1000, true, false)};
    // Here the cents are a rate, 0.15 to 0.60, not a full charge. The debtor's area, 400.00 to
    // 3,000.00, is the figure such a rate goes with: 0.20 on an area of 1,000.00 would come to
    // 200.00.
    if (r.percent(60))  // a rate per unit of area
        items.append(item("SERV", r.between(15, 60), true, true));
    if (r.percent(30))
        items.append(item("PARK", r.between(5, 15) * 1000, true, false));
    if (r.percent(20))
        items.append(item("WATE", r.between(2000, 8000), false, false));
    return items;
}

QJsonObject debtorEntry(int i, int clients, DemoRandom& r) {
    const QString surname = QString::fromLatin1(r.pick(kSurnames));
    QJsonObject o{
        {QStringLiteral("kind"), QStringLiteral("debtor")},
        {QStringLiteral("client"), clientCode(r.below(clients))},
        {QStringLiteral("code"), QStringLiteral("D%1").arg(i + 1, 6, 10, QLatin1Char('0'))},
        {QStringLiteral("name"), QString::fromLatin1(r.pick(kGiven)) + QLatin1Char(' ') + surname},
        {QStringLiteral("add1"), QStringLiteral("Unit %1").arg(r.between(1, 400))},
        {QStringLiteral("add2"), QString::fromLatin1(r.pick(kStreets))},
        {QStringLiteral("add3"), QString::fromLatin1(r.pick(kTowns))},
        {QStringLiteral("tel1"), QStringLiteral("012-%1").arg(r.between(1000000, 9999999))},
        {QStringLiteral("area"), money(r.between(40, 300) * 1000)},
        {QStringLiteral("stopbill"), boolText(r.percent(2))},
        {QStringLiteral("stopint"), boolText(r.percent(5))},
        {QStringLiteral("items"), standingItems(r)}};
    // About one debtor in ten has interest terms of its own. The usetnint flag and the terms are
    // set together; without the flag the entry carries none of these fields.
    if (r.percent(10)) {
        o[QStringLiteral("usetnint")] = boolText(true);
        putInterest(o, r);
    }
    return o;
}

void importAll(Database& db, const QJsonArray& entries) {
    // One transaction for the whole batch; each entry is still checked and
    // saved on its own.
    Transaction tx(db);
    // The import reports a refusal as an outcome and not as an exception, so each outcome has to
    // be looked at. The first refused entry throws before the commit, and the message names the
    // entry and the field to look for.
    for (const ImportOutcome& outcome : importMasterData(db, entries)) {
        if (!outcome.saved) {
            throw DbError(QStringLiteral("The demo %1 %2 was refused: %3: %4")
                              .arg(outcome.kind, outcome.code, outcome.field, outcome.message));
        }
    }
    tx.commit();
}

DemoPayer payerOf(DemoRandom& r) {
    // The limits are cumulative: 0 to 59 pays on time (60%), 60 to 74 partly (15%), 75 to 89 late
    // (15%) and 90 to 99 never (10%).
    const int roll = r.below(100);
    if (roll < 60)
        return DemoPayer::OnTime;
    if (roll < 75)
        return DemoPayer::Partly;
    if (roll < 90)
        return DemoPayer::Late;
    return DemoPayer::Never;
}

// Reads every client and debtor in the tables, not just those added here, which is why the office
// has to be empty beforehand.
DemoMasters readMasters(Database& db, DemoRandom& r) {
    DemoMasters m;
    Query clients = db.query(QStringLiteral("SELECT record FROM client ORDER BY record"));
    while (clients.next())
        m.clients.push_back({clients.integer(0)});
    // The order matters: each row draws a paying habit, so a fixed record order is what gives the
    // same debtor the same habit on every run.
    Query debtors = db.query(QStringLiteral("SELECT record, clrecno FROM ardata ORDER BY record"));
    while (debtors.next())
        m.debtors.push_back({debtors.integer(0), debtors.integer(1), payerOf(r)});
    return m;
}

OpeningRow openingRow(Database& db, OpeningKind kind, const QString& code, qint64 cents,
                      QDate date) {
    OpeningRow row = newOpeningRow(date);
    // The look-up supplies the record and name that the row needs before openingRowProblem can
    // judge it.
    const OpeningCodeCheck check = checkOpeningCode(db, kind, code);
    row.recno = check.record;
    row.code = code;
    row.name = check.name;
    // Built from the year and month of the date, so 31 December 2023 gives OB2312 on every row of
    // that day.
    row.ref = QStringLiteral("OB%1").arg(date.toString(QStringLiteral("yyMM")));
    row.date = date;
    row.amount = Money::fromCents(cents);
    // A refused row stops the work here, while the rows are still being collected and no opening
    // balance has been written.
    if (const QString problem = openingRowProblem(db, kind, row); !problem.isEmpty())
        throw DbError(
            QStringLiteral("The demo opening balance of %1 was refused: %2").arg(code, problem));
    return row;
}

}  // namespace

DemoMasters addDemoMasters(Database& db, const DemoOptions& options, DemoRandom& random,
                           const RunFeedback& feedback) {
    feedback.setStatus(
        QStringLiteral("Adding %1").arg(countedNoun(options.clients, QStringLiteral("client"))));
    QJsonArray clients;
    for (int i = 0; i < options.clients; ++i)
        clients.append(clientEntry(i, random));
    importAll(db, clients);
    feedback.setStatus(
        QStringLiteral("Adding %1").arg(countedNoun(options.debtors, QStringLiteral("debtor"))));
    ProgressCounter progress(feedback, options.debtors);
    // With 1200 debtors the batches are 500, 500 and 200; the inner limit cuts the last one short.
    // A failure in a later batch comes after the earlier ones were committed.
    for (int first = 0; first < options.debtors; first += kDebtorsPerImport) {
        QJsonArray debtors;
        for (int i = first; i < std::min(options.debtors, first + kDebtorsPerImport); ++i) {
            debtors.append(debtorEntry(i, options.clients, random));
            // Progress counts entries as they are built, so the import of a batch follows once its
            // steps have been counted.
            progress.step();
        }
        importAll(db, debtors);
    }
    return readMasters(db, random);
}

void addDemoOpenings(Database& db, DemoRandom& random, QDate date) {
    std::vector<OpeningRow> debtors, clients;
    // Ordered by record so that the draws fall on the same debtors for the same seed.
    Query codes = db.query(QStringLiteral("SELECT code FROM ardata ORDER BY record"));
    while (codes.next()) {
        if (random.percent(30))
            debtors.push_back(openingRow(db, OpeningKind::Debtor, codes.text(0),
                                         random.between(100, 2000) * 100, date));
    }
    Query clientCodes = db.query(QStringLiteral("SELECT code FROM client ORDER BY record"));
    while (clientCodes.next()) {
        // Clients may start in credit or in debit, from -4,999.99 to 5,000.01. The extra cent
        // keeps the amount from being zero: a draw of 0 gives 0.01 and a draw of -1 gives -0.99.
        clients.push_back(openingRow(db, OpeningKind::Client, clientCodes.text(0),
                                     random.between(-5000, 5000) * 100 + 1, date));
    }
    // Both kinds are written in one transaction, so they are committed together. A kind with no
    // rows is skipped, as can happen to debtors in a small office, where the 30% chance may pick
    // none.
    Transaction tx(db);
    if (!debtors.empty())
        rewriteOpeningBalances(db, OpeningKind::Debtor, debtors, date);
    if (!clients.empty())
        rewriteOpeningBalances(db, OpeningKind::Client, clients, date);
    tx.commit();
}
