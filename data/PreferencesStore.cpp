/*
 * Keeps the preferences in the table prefer. load() fills a Preferences from the row with the
 * lowest record; save() turns the old and the new copy into lists of column and value, compares
 * them pair by pair and updates just what differs. Reading and writing share companyColumns(),
 * columnPrefix() and accountColumn(), so a field stays tied to the same column both ways.
 * fixCompanyName() writes the name on its own path.
 */
#include "data/PreferencesStore.h"

#include "data/Database.h"
#include "data/Numbering.h"
#include "data/Refusal.h"
#include "data/Transaction.h"

#include <QStringList>
#include <array>

namespace {

// Pairs by position with both companyFields() below. A new column goes in the same place in all
// three lists, and the array size grows with it; the loops run to this list's size and would
// otherwise read past the arrays.
const QStringList& companyColumns() {
    static const QStringList columns = {
        QStringLiteral("conumber"), QStringLiteral("coadd1"),    QStringLiteral("coadd2"),
        QStringLiteral("coadd3"),   QStringLiteral("cotel1"),    QStringLiteral("cotel2"),
        QStringLiteral("cofax"),    QStringLiteral("cocontact"), QStringLiteral("codesig"),
        QStringLiteral("coemail"),  QStringLiteral("cowebsite")};
    return columns;
}

std::array<QString*, 11> companyFields(Preferences& p) {
    return {&p.conumber, &p.coadd1,    &p.coadd2,  &p.coadd3,  &p.cotel1,   &p.cotel2,
            &p.cofax,    &p.cocontact, &p.codesig, &p.coemail, &p.cowebsite};
}

std::array<const QString*, 11> companyFields(const Preferences& p) {
    return {&p.conumber, &p.coadd1,    &p.coadd2,  &p.coadd3,  &p.cotel1,   &p.cotel2,
            &p.cofax,    &p.cocontact, &p.codesig, &p.coemail, &p.cowebsite};
}

// Every column save() may write, with the value it holds in `p`.
SqlParams editedColumns(const Preferences& p) {
    // The order and number of entries do not depend on the values, since save() compares two of
    // these lists by index. record, coname and conameset are left out, so save() cannot change
    // them.
    SqlParams columns;
    const auto fields = companyFields(p);
    for (int i = 0; i < companyColumns().size(); ++i)
        columns.emplace_back(companyColumns()[i], *fields[i]);
    columns.emplace_back(QStringLiteral("date1"), p.date1);
    columns.emplace_back(QStringLiteral("date2"), p.date2);
    columns.emplace_back(QStringLiteral("fiscal1"), p.fiscal1);
    columns.emplace_back(QStringLiteral("curryear"), p.curryear);
    columns.emplace_back(QStringLiteral("showtodo"), p.showtodo);
    for (int i = 0; i < kNumberedKindCount; ++i) {
        // For Bill the four names become billprefix, billsuffix, billnextno and billlpad.
        const QString prefix = PreferencesStore::columnPrefix(static_cast<NumberedKind>(i));
        const NumberingParams& n = p.numbering[static_cast<std::size_t>(i)];
        columns.emplace_back(prefix + QStringLiteral("prefix"), n.prefix);
        columns.emplace_back(prefix + QStringLiteral("suffix"), n.suffix);
        columns.emplace_back(prefix + QStringLiteral("nextno"), n.nextNumber);
        columns.emplace_back(prefix + QStringLiteral("lpad"), n.leftPad);
    }
    for (int i = 0; i < kDefaultAccountCount; ++i) {
        const qint64 record = p.defaultAccounts[static_cast<std::size_t>(i)];
        // No account is -1 in memory and null in the table; readAccounts() turns it back.
        columns.emplace_back(PreferencesStore::accountColumn(static_cast<DefaultAccount>(i)),
                             record < 0 ? QVariant() : QVariant(record));
    }
    return columns;
}

void readNumbering(const Query& q, Preferences& p) {
    for (int i = 0; i < kNumberedKindCount; ++i) {
        const QString prefix = PreferencesStore::columnPrefix(static_cast<NumberedKind>(i));
        NumberingParams& n = p.numbering[i];
        n.prefix = q.text(prefix + QStringLiteral("prefix"));
        n.suffix = q.text(prefix + QStringLiteral("suffix"));
        n.nextNumber = static_cast<int>(q.integer(prefix + QStringLiteral("nextno")));
        n.leftPad = static_cast<int>(q.integer(prefix + QStringLiteral("lpad")));
    }
}

void readAccounts(const Query& q, Preferences& p) {
    for (int i = 0; i < kDefaultAccountCount; ++i) {
        const QString column = PreferencesStore::accountColumn(static_cast<DefaultAccount>(i));
        p.defaultAccounts[i] = q.isNull(column) ? -1 : q.integer(column);
    }
}

bool sameNumbering(const NumberingParams& a, const NumberingParams& b) {
    return a.prefix == b.prefix && a.suffix == b.suffix && a.nextNumber == b.nextNumber &&
           a.leftPad == b.leftPad;
}

}  // namespace

// These strings are parts of the table's column names, so changing one breaks both reading and
// saving. The final return is reached only by a value outside the enum.
QString PreferencesStore::columnPrefix(NumberedKind kind) {
    switch (kind) {
        case NumberedKind::Bill:
            return QStringLiteral("bill");
        case NumberedKind::Receipt:
            return QStringLiteral("rct");
        case NumberedKind::DebitNote:
            return QStringLiteral("dn");
        case NumberedKind::Accounts:
            return QStringLiteral("ac");
        case NumberedKind::CreditNote:
            return QStringLiteral("cn");
    }
    return {};
}

QString PreferencesStore::accountColumn(DefaultAccount which) {
    switch (which) {
        case DefaultAccount::Interest:
            return QStringLiteral("defintrecno");
        case DefaultAccount::Bank:
            return QStringLiteral("defbankrecno");
        case DefaultAccount::CreditNoteAdjustment:
            return QStringLiteral("defcnrecno");
        case DefaultAccount::DebitNoteAdjustment:
            return QStringLiteral("defdnrecno");
        case DefaultAccount::OpeningBalance:
            return QStringLiteral("defobrecno");
    }
    return {};
}

Preferences PreferencesStore::load() const {
    Preferences p;
    Query q = db_.query(QStringLiteral("SELECT * FROM prefer ORDER BY record LIMIT 1"));
    if (!q.next())
        return p;
    p.record = q.integer("record");
    p.coname = q.text("coname");
    p.conameset = q.boolean("conameset");
    const auto fields = companyFields(p);
    for (int i = 0; i < companyColumns().size(); ++i)
        *fields[i] = q.text(companyColumns()[i]);
    p.date1 = q.date("date1");
    p.date2 = q.date("date2");
    p.fiscal1 = static_cast<int>(q.integer("fiscal1"));
    p.curryear = static_cast<int>(q.integer("curryear"));
    // A null counts as yes. boolean() alone would give false with PgRows, which reads a null
    // integer as 0.
    p.showtodo = q.isNull("showtodo") || q.boolean("showtodo");
    readNumbering(q, p);
    readAccounts(q, p);
    return p;
}

Preferences PreferencesStore::loadEntryDates() const {
    Preferences p;
    Query q = db_.query(
        QStringLiteral("SELECT record, date1, date2 FROM prefer ORDER BY record LIMIT 1"));
    if (!q.next())
        return p;
    // Read by position, which spares the name lookup; the indexes follow the order of the SELECT
    // list.
    p.record = q.integer(0);
    p.date1 = q.date(1);
    p.date2 = q.date(2);
    return p;
}

// A column name cannot be bound like a value, so it is set into the text with arg().
qint64 PreferencesStore::loadDefaultAccount(DefaultAccount which) const {
    // The column comes from the enum, never from typed text.
    const QVariant record = db_.scalar(
        QStringLiteral("SELECT %1 FROM prefer ORDER BY record LIMIT 1").arg(accountColumn(which)));
    return record.isNull() ? -1 : record.toLongLong();
}

void PreferencesStore::save(const Preferences& before, const Preferences& after) {
    const SqlParams old = editedColumns(before);
    const SqlParams now = editedColumns(after);
    QStringList assignments;
    SqlParams params{{QStringLiteral(":record"), before.record}};
    for (std::size_t i = 0; i < now.size(); ++i) {
        // If only the bill's next number went from 12 to 15, the statement becomes UPDATE prefer
        // SET billnextno=:billnextno WHERE record=:record, with two parameters.
        if (now[i].second == old[i].second)
            continue;
        const QString& column = now[i].first;
        assignments << column + QStringLiteral("=:") + column;
        params.emplace_back(QStringLiteral(":") + column, now[i].second);
    }
    // An UPDATE with an empty SET list would not parse.
    if (assignments.isEmpty())
        return;
    for (int i = 0; i < kNumberedKindCount; ++i) {
        const auto kind = static_cast<NumberedKind>(i);
        const NumberingParams& n = after.numberingOf(kind);
        // The Accounts numbering is not checked here, and an unchanged one is passed over, so a
        // stored numbering that would be refused does not block saving an address.
        if (kind == NumberedKind::Accounts || sameNumbering(n, before.numberingOf(kind)))
            continue;
        // Thrown before the transaction starts, so a refusal writes no column at all, not even the
        // valid ones.
        if (const QString problem = numberingProblem(n); !problem.isEmpty())
            throw Refusal(problem);
    }
    Transaction tx(db_);
    db_.execute(QStringLiteral("UPDATE prefer SET ") + assignments.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE record=:record"),
                params);
    tx.commit();
}

// The test and the write are one statement, so of two workstations the later one matches no row
// and gets false. coalesce lets a null mark count as not set, since null=0 is not true.
// min(record) picks the row that load() reads.
bool PreferencesStore::fixCompanyName(const QString& name) {
    return db_.execute(
               QStringLiteral("UPDATE prefer SET coname=:name, conameset=1 WHERE record="
                              "(SELECT min(record) FROM prefer) AND coalesce(conameset, 0)=0"),
               {{QStringLiteral(":name"), name}}) > 0;
}
