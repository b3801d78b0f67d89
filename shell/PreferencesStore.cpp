/*
 * Maps the preference row to a Preferences object and back. load takes the first row by record
 * number and remembers that number, and save updates the row with the same number in one
 * transaction. Both directions build the numbering and account column names through columnPrefix
 * and accountColumn, and share one list for the company columns, so a column added to one
 * direction has to be added to the other.
 */
#include "shell/PreferencesStore.h"

#include "data/Database.h"
#include "data/Transaction.h"

#include <QStringList>

namespace {

// The position in this list pairs a column with the pointer at the same place in companyFields:
// "cofax" at index 6 belongs to p.cofax. A new column goes into this list and both companyFields
// overloads at the same place, and the array size of 11 grows with it. The company name is not
// listed, so save leaves it alone.
const QStringList& companyColumns() {
    static const QStringList columns = {
        QStringLiteral("conumber"), QStringLiteral("coadd1"),    QStringLiteral("coadd2"),
        QStringLiteral("coadd3"),   QStringLiteral("cotel1"),    QStringLiteral("cotel2"),
        QStringLiteral("cofax"),    QStringLiteral("cocontact"), QStringLiteral("codesig"),
        QStringLiteral("coemail"),  QStringLiteral("cowebsite")};
    return columns;
}

// Pointers into p, so load can fill the fields by index. They are valid only as long as p lives.
std::array<QString*, 11> companyFields(Preferences& p) {
    return {&p.conumber, &p.coadd1,    &p.coadd2,  &p.coadd3,  &p.cotel1,   &p.cotel2,
            &p.cofax,    &p.cocontact, &p.codesig, &p.coemail, &p.cowebsite};
}

// The const twin, used by save, must keep the same order as the overload above.
std::array<const QString*, 11> companyFields(const Preferences& p) {
    return {&p.conumber, &p.coadd1,    &p.coadd2,  &p.coadd3,  &p.cotel1,   &p.cotel2,
            &p.cofax,    &p.cocontact, &p.codesig, &p.coemail, &p.cowebsite};
}

void readNumbering(const Query& q, Preferences& p) {
    // The index is cast to the enum, so the kinds must be numbered from 0 without gaps. The same
    // index picks the slot in p.numbering.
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
        // A null column means that no default account is chosen and is read as -1, so it cannot be
        // confused with a record number of 0.
        p.defaultAccounts[i] = q.isNull(column) ? -1 : q.integer(column);
    }
}

}  // namespace

// The prefix is joined with "prefix", "suffix", "nextno" or "lpad", so Bill's next number lies in
// "billnextno". The switch has no default, which lets compiler warnings point out a kind that was
// added without a case.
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
    // Without a row the defaults of Preferences are returned as they are, and none of the reads
    // below run.
    if (!q.next())
        return p;
    p.record = q.integer("record");
    const auto fields = companyFields(p);
    for (int i = 0; i < companyColumns().size(); ++i)
        *fields[i] = q.text(companyColumns()[i]);
    p.date1 = q.date("date1");
    p.date2 = q.date("date2");
    p.fiscal1 = static_cast<int>(q.integer("fiscal1"));
    p.curryear = static_cast<int>(q.integer("curryear"));
    p.showtodo = q.boolean("showtodo");
    readNumbering(q, p);
    readAccounts(q, p);
    return p;
}

void PreferencesStore::save(const Preferences& p) {
    QStringList assignments;
    SqlParams params{{QStringLiteral(":record"), p.record}};
    // Adds one column to both halves of the statement, so the SET list and the parameters cannot
    // drift apart: "cofax" becomes "cofax=:cofax" with a parameter ":cofax".
    const auto assign = [&](const QString& column, const QVariant& value) {
        assignments << column + QStringLiteral("=:") + column;
        params.emplace_back(QStringLiteral(":") + column, value);
    };
    const auto fields = companyFields(p);
    for (int i = 0; i < companyColumns().size(); ++i)
        assign(companyColumns()[i], *fields[i]);
    assign(QStringLiteral("date1"), p.date1);
    assign(QStringLiteral("date2"), p.date2);
    assign(QStringLiteral("fiscal1"), p.fiscal1);
    assign(QStringLiteral("curryear"), p.curryear);
    assign(QStringLiteral("showtodo"), p.showtodo);
    for (int i = 0; i < kNumberedKindCount; ++i) {
        const QString prefix = columnPrefix(static_cast<NumberedKind>(i));
        const NumberingParams& n = p.numbering[i];
        assign(prefix + QStringLiteral("prefix"), n.prefix);
        assign(prefix + QStringLiteral("suffix"), n.suffix);
        assign(prefix + QStringLiteral("nextno"), n.nextNumber);
        assign(prefix + QStringLiteral("lpad"), n.leftPad);
    }
    for (int i = 0; i < kDefaultAccountCount; ++i) {
        // An account that is not chosen is written as -1, which readAccounts gives back as -1, the
        // same as for a null.
        assign(accountColumn(static_cast<DefaultAccount>(i)), p.defaultAccounts[i]);
    }
    Transaction tx(db_);
    db_.execute(QStringLiteral("UPDATE prefer SET ") + assignments.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE record=:record"),
                params);
    tx.commit();
}
