/*
 * Produces the rows printed as reminder letters or circulars, one per debtor. Circulars are read
 * directly from the debtor table; for reminders, readDebtorLedgers hands over the selected ledgers
 * and amountOwed decides whether a letter goes out and for how much. Both paths end in letter,
 * whose values must stand in the order of reminderFields, since a row carries no field names.
 */
#include "reports/ReminderLetters.h"

#include "data/Database.h"
#include "reports/AgeingWalk.h"

#include <algorithm>
#include <optional>

namespace {

// The order here is the layout of every row built by letter, so a field added or moved must be
// added or moved there too.
ReportRows reminderFields() {
    ReportRows rows;
    const std::vector<std::pair<const char*, FieldType>> fields = {
        {"date", FieldType::Date},        {"amt", FieldType::Money},
        {"ref", FieldType::Text},         {"grpcode", FieldType::Text},
        {"amtttl", FieldType::Money},     {"ref2", FieldType::Text},
        {"fileref", FieldType::Text},     {"trantype", FieldType::Text},
        {"drcode", FieldType::Text},      {"dradd1", FieldType::Text},
        {"dradd2", FieldType::Text},      {"dradd3", FieldType::Text},
        {"location", FieldType::Text},    {"drcontact", FieldType::Text},
        {"propname", FieldType::Text},    {"remindint", FieldType::Text},
        {"drname", FieldType::Text},      {"floor", FieldType::Text},
        {"clcode", FieldType::Text},      {"clname", FieldType::Text},
        {"age1", FieldType::Money},       {"age2", FieldType::Money},
        {"age3", FieldType::Money},       {"age4", FieldType::Money},
        {"age5", FieldType::Money},       {"agettl", FieldType::Money},
        {"lttrtype", FieldType::Text},    {"softdate", FieldType::Date},
        {"circular", FieldType::Boolean}, {"firmletter", FieldType::Boolean}};
    for (const auto& [name, type] : fields)
        rows.fields.push_back({QString::fromLatin1(name), type});
    return rows;
}

// A letter's row; amounts stay empty on a circular.
std::vector<QVariant> letter(const DebtorLedger& d, const AgeSpread* owed) {
    const QVariant none;
    // One total serves twice, as amtttl and again as agettl after the ages.
    const QVariant total = owed ? QVariant::fromValue(owed->total()) : none;
    std::vector<QVariant> row = {
        none,       none,      none,       debtorGroupCode(d.clcode, d.drcode),
        total,      none,      d.fileref,  none,
        d.drcode,   d.add1,    d.add2,     d.add3,
        d.location, d.contact, d.propname, d.remindint,
        d.drname,   d.floor,   d.clcode,   d.clname};
    // Fills age1 onwards, so kAgeBuckets has to match the five age fields declared in
    // reminderFields.
    for (int i = 0; i < kAgeBuckets; ++i)
        row.push_back(owed ? QVariant::fromValue(owed->age[size_t(i)]) : none);
    // An invalid softdate becomes an empty value. The last flag depends on the letter type alone,
    // so a circular to a type "2" debtor has it set as well.
    row.insert(row.end(), {total, d.lttrtype, d.softdate.isValid() ? QVariant(d.softdate) : none,
                           d.circular, d.lttrtype == QLatin1String("2")});
    return row;
}

ReportRows circularRows(Database& db) {
    // With a left join and no test on the client, a marked debtor is kept even when no client
    // matches.
    Query q = db.query(
        QStringLiteral("SELECT b.code, b.name, b.propname, a.code, a.name, a.floor, a.add1, "
                       "a.add2, a.add3, a.contact, a.location, a.remindint, a.fileref, "
                       "a.lttrtype, a.softdate, a.circular FROM ardata a "
                       "LEFT JOIN client b ON (a.clrecno=b.record) "
                       "WHERE a.circular<>0 ORDER BY b.code, a.code, a.record"));
    ReportRows rows = reminderFields();
    while (q.next()) {
        DebtorLedger d;
        // The indexes follow the select list: 0 to 2 are the client's columns, 3 to 15 the
        // debtor's.
        d.clcode = q.text(0);
        d.clname = q.text(1);
        d.propname = q.text(2);
        d.drcode = q.text(3);
        d.drname = q.text(4);
        d.floor = q.text(5);
        d.add1 = q.text(6);
        d.add2 = q.text(7);
        d.add3 = q.text(8);
        d.contact = q.text(9);
        d.location = q.text(10);
        d.remindint = q.text(11);
        d.fileref = q.text(12);
        d.lttrtype = q.text(13);
        d.softdate = q.date(14);
        d.circular = q.boolean(15);
        rows.rows.push_back(letter(d, nullptr));
    }
    return rows;
}

// What the debtor is reminded of, or nothing when no letter goes out.
std::optional<AgeSpread> amountOwed(const DebtorLedger& d, const ReportCriteria& c) {
    // Any other letter type, an empty one included, rules out a reminder in both modes.
    if (d.lttrtype != QLatin1String("1") && d.lttrtype != QLatin1String("2"))
        return std::nullopt;
    // Whoever owes nothing overall gets no letter, however old one bill is.
    if (d.balance() <= Money())
        return std::nullopt;
    // In due day mode the groups only spread the balance over its ages; reminderDays plays no
    // part.
    const std::vector<SettlementGroup> groups = settlementGroups(d, c.to);
    if (c.reminderDueDay)
        return balanceByAge(groups);
    AgeSpread owed;
    for (const SettlementGroup& g : groups) {
        // With reminderDays at 60, an open group of 300.00 at 75 days counts and one of 100.00 at
        // 59 days does not, so the letter asks for 300.00. A group at exactly 60 days counts.
        if (g.open() && g.days >= c.reminderDays)
            owed.age[size_t(g.bucket)] += g.sum;
    }
    // The balance can be positive while no group is old enough; owed then stays at zero and no
    // letter goes out.
    if (owed.total() <= Money())
        return std::nullopt;
    return owed;
}

}  // namespace

QString reminderTemplate(bool circulars) {
    return circulars ? QStringLiteral("repCirc.rtm") : QStringLiteral("repRmd.rtm");
}

FamilyRows reminderFamily(Database& db, const ReportCriteria& c) {
    FamilyRows family;
    if (c.circulars) {
        family.rows = circularRows(db);
        return family;
    }
    family.rows = reminderFields();
    DebtorLedgerSelection selection{c, c.to, std::nullopt};
    // For a reminder date of 15 March the limit is 15; in the other mode maxDueDay stays unset.
    if (c.reminderDueDay)
        selection.maxDueDay = c.to.day();
    readDebtorLedgers(db, selection, [&](const DebtorLedger& d) {
        if (const std::optional<AgeSpread> owed = amountOwed(d, c))
            family.rows.rows.push_back(letter(d, &*owed));
    });
    const int type = family.rows.fieldIndex(QStringLiteral("lttrtype"));
    // The types compare as text, and the stable sort keeps the order in which the ledgers were
    // read within each type.
    std::stable_sort(family.rows.rows.begin(), family.rows.rows.end(),
                     [type](const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
                         return a[size_t(type)].toString() < b[size_t(type)].toString();
                     });
    return family;
}
