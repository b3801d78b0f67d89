/*
 * Writes the starting rows of the system's tables. atCreation() fills three reference lists by
 * table name, while the IfEmpty functions return at once when their table already holds a row.
 * Order matters between them: accountsIfEmpty() updates the row preferencesIfEmpty() inserts,
 * billItemsIfEmpty() looks up the accounts by code, and copyNewModules() reads the mdaccess rows
 * that seedModules() writes. Rows going into mnpsmain and mnmodcod are sealed before their
 * transaction commits, since an unsealed row would not verify.
 */
#include "data/Seeds.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/ModuleList.h"
#include "data/SecuritySeal.h"
#include "data/Transaction.h"

#include <QDate>
#include <array>

namespace {

using P = SqlParams;

// The module code is stored whole and also split after its fifth character: ABCDE01 gives modcode
// ABCDE and modcodesub 01, and a code of five characters or fewer leaves modcodesub empty. The
// fixed 9 is the modaccess that copyNewModules() hands on to a fresh list.
void seedModules(Database& db) {
    for (const ModuleRow& m : shippedModules()) {
        const QString module = QString::fromLatin1(m.module);
        db.execute(
            QStringLiteral(
                "INSERT INTO mdaccess (record, modcode, modcodesub, moddesc, modaccess, module, "
                "modtype, proc, restate, pm) VALUES (:r, :code, :sub, :desc, 9, :module, :type, "
                ":proc, :restate, :pm)"),
            {{":r", m.record},
             {":code", module.left(5)},
             {":sub", module.mid(5)},
             {":desc", QString::fromLatin1(m.description)},
             {":module", module},
             {":type", QString::fromLatin1(m.type)},
             {":proc", m.proc},
             {":restate", m.restate},
             {":pm", m.pm}});
    }
}

void seedPropertyTypes(Database& db) {
    static const std::array<const char*, 13> names = {"Terrace (single storey)",
                                                      "Terrace (double storey)",
                                                      "Bungalow (single storey) ss",
                                                      "Semi-detached (single storey)",
                                                      "Townhouse",
                                                      "Bungalow (double storey)",
                                                      "Link (single storey)",
                                                      "Link (double storey)",
                                                      "Land (commercial)",
                                                      "Land (agricultural)",
                                                      "Factory (single storey)",
                                                      "Factory (double storey)",
                                                      "Bungalow (3 storey)"};
    // The record number is the place in the list, from 1 to 13, so a name inserted in the middle
    // would renumber those after it; new names belong at the end.
    int record = 1;
    for (const char* name : names) {
        db.execute(
            QStringLiteral("INSERT INTO proptype (record, name, changed) VALUES (:r, :n, 0)"),
            {{":r", record++}, {":n", QString::fromLatin1(name)}});
    }
}

// One searchable field: its label, the column or columns it covers, and a sample condition in SQL.
// The address entry covers three columns, so its condition joins them before comparing.
struct SearchField {
    const char* desc;
    const char* field;
    const char* param;
};

void seedSearchFields(Database& db) {
    static const std::array<SearchField, 29> fields = {{
        {"Property code", "code", "code='P123'"},
        {"Property name", "name", "name='Villa Kasturi'"},
        {"Location", "location", "location like 'Puchong%'"},
        {"Land area", "landarea", "landarea<=10000"},
        {"Built-up area", "builduparea", "builduparea>5000"},
        {"Land status", "landstatus", "landstatus='Freehold'"},
        {"Furnished status", "furnished", "furnished='Fully'"},
        {"Occupancy status", "occupancy", "occupancy='Rented'"},
        {"No. of rooms", "rooms", "rooms>5"},
        {"No. of bathrooms", "bathrooms", "bathrooms=3"},
        {"Property type", "proptype", "proptype='Bungalow (1 storey)'"},
        {"No. of storeys", "storeys", "storeys=2"},
        {"No. of levels", "levels", "levels=2"},
        {"No. of units", "units", "units=1"},
        {"Remarks", "remarks", "remarks like 'migrating'"},
        {"Price", "price", "price<=200000"},
        {"Price is per", "priceper", "priceper='Unit'"},
        {"Price status", "pricestatus", "pricestatus='Negotiable'"},
        {"Price currency", "pricecurrency", "pricecurrency='Ringgit Malaysia'"},
        {"Availability", "availability", "availability='S'"},
        {"Situation of property", "situation", "situation like 'facing sea'"},
        {"View of property", "views", "views like 'field'"},
        {"Orientation of property", "orientation", "orientation='North'"},
        {"Owner's name", "owner", "owner like 'James'"},
        {"Owner's telephone number", "tel", "tel like '012'"},
        {"Condition of property", "condition", "condition='New'"},
        {"Person in charge of property", "picharge", "picharge='James'"},
        {"Address of property", "add1,add2,add3", "add1||' '||add2||' '||add3 like 'Kepong%'"},
        {"Date of listing", "listed", "listed between '2012-01-01' and '2012-02-29'"},
    }};
    // The 29 fields take records 21 to 49 in list order.
    int record = 21;
    for (const SearchField& f : fields) {
        // desc is a reserved word in SQL, hence the quotes around the column name.
        db.execute(QStringLiteral("INSERT INTO srchfld (record, \"desc\", fieldname, param) "
                                  "VALUES (:r, :d, :f, :p)"),
                   {{":r", record++},
                    {":d", QString::fromLatin1(f.desc)},
                    {":f", QString::fromLatin1(f.field)},
                    {":p", QString::fromLatin1(f.param)}});
    }
}

// No entry in the list below sets both flags, but they are not opposites: OBCTRL has neither.
struct AccountSeed {
    const char* code;
    const char* name;
    bool incexp;
    const char* actype;
    bool retaindet;
};

}  // namespace

namespace seeds {

// Selects the constant 1 rather than a column, so a row full of NULLs still counts, and stops at
// the first row however large the table. A table name cannot be bound as a parameter, so it goes
// into the text, in quotes.
bool isEmpty(Database& db, const QString& table) {
    return !db.scalar(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(table)).isValid();
}

// Does not look for existing rows and opens no transaction itself, so calling it twice for one
// table would insert the fixed record numbers again. Other table names are passed over silently.
void atCreation(Database& db, const QString& table) {
    if (table == QLatin1String("mdaccess"))
        seedModules(db);
    if (table == QLatin1String("proptype"))
        seedPropertyTypes(db);
    if (table == QLatin1String("srchfld"))
        seedSearchFields(db);
}

// Inserts placeholder company details for the office to replace. The default account columns, such
// as defintrecno, are not set here; accountsIfEmpty() fills them once the accounts exist.
void preferencesIfEmpty(Database& db) {
    if (!isEmpty(db, QStringLiteral("prefer")))
        return;
    Transaction tx(db);
    db.execute(
        QStringLiteral(
            "INSERT INTO prefer (coname, conumber, coadd1, coadd2, coadd3, cotel1, cotel2, cofax, "
            "cocontact, codesig, coemail, cowebsite, date1, date2) VALUES (:name, '12345-X', "
            "'Address line 1', 'Address line 2', 'Address line 3', '03-0000 0000', "
            "'03-0000 0001', '03-0000 0002', 'Contact person', 'Manager', "
            "'office@example.com', 'www.example.com', :d1, :d2)"),
        {{":name", QStringLiteral("YOUR COMPANY NAME")},
         {":d1", QDate(2012, 1, 1)},
         {":d2", QDate(2012, 12, 31)}});
    tx.commit();
}

void defaultUserIfEmpty(Database& db, const AppConfig& config, const PasswordHasher& hasher) {
    if (!isEmpty(db, QStringLiteral("mnpsmain")))
        return;
    // Checked after the emptiness test, so a missing hasher matters just when a user has to be
    // created, and before the transaction, so nothing has been written when it throws.
    if (!hasher)
        throw DbError(QStringLiteral("No password hasher to seed the first user with"));
    Transaction tx(db);
    db.execute(QStringLiteral("INSERT INTO mnpsmain (name, password, access, override, grpname) "
                              "VALUES (:name, :hash, 0, 1, '')"),
               {{":name", config.defaultUserLetter}, {":hash", hasher(config.defaultUserLetter)}});
    // The seal covers the record number, which the database gives on insert, so the row can be
    // sealed only after it is stored.
    security_seal::sealUser(db, db.lastInsertId());
    tx.commit();
}

void accountsIfEmpty(Database& db) {
    if (!isEmpty(db, QStringLiteral("account")))
        return;
    // The codes are looked up elsewhere: INTE, BANK, CNADJ, DNADJ and OBCTRL by the update below,
    // and eight others by billItemsIfEmpty(). A code renamed here must be renamed there too, or
    // the lookup finds no account.
    static const std::array<AccountSeed, 16> accounts = {{
        {"DR", "Debtors' Control", false, "DR", true},
        {"CR", "Creditors' Control", false, "CR", true},
        {"CL", "Clients' Control", false, "CL", true},
        {"RENT", "Rental Charge", true, "IN", false},
        {"SERV", "Service Charge", true, "IN", false},
        {"PARK", "Parking Charge", true, "IN", false},
        {"ELEC", "Electricity Charge", true, "IN", false},
        {"AIRC", "Air-conditioning Charge", true, "IN", false},
        {"WATE", "Water/Sewerage Charge", true, "IN", false},
        {"DEPO", "Deposits", true, "OT", false},
        {"OTHE", "Other Charges", true, "IN", false},
        {"BANK", "Bank Account", false, "BK", true},
        {"INTE", "Interest Charged", true, "IN", false},
        {"CNADJ", "Credit Note Adjustments", true, "IN", false},
        {"DNADJ", "Debit Note Adjustments", true, "IN", false},
        {"OBCTRL", "Opening Balance Control", false, "OB", false},
    }};
    // The inserts come before the update because its subselects read the records just given to the
    // accounts. Where a code occurs twice the lowest record is taken, and NULL and 0 in
    // defintrecno both read as not chosen.
    Transaction tx(db);
    for (const AccountSeed& a : accounts) {
        db.execute(QStringLiteral("INSERT INTO account (code, name, incexp, actype, retaindet) "
                                  "VALUES (:code, :name, :incexp, :actype, :retaindet)"),
                   {{":code", QString::fromLatin1(a.code)},
                    {":name", QString::fromLatin1(a.name)},
                    {":incexp", a.incexp},
                    {":actype", QString::fromLatin1(a.actype)},
                    {":retaindet", a.retaindet}});
    }
    // Defaults already chosen by the office are kept, even if they now point at
    // accounts that are gone.
    db.execute(QStringLiteral(
        "UPDATE prefer SET "
        "defintrecno=(SELECT record FROM account WHERE code='INTE' ORDER BY record LIMIT 1), "
        "defbankrecno=(SELECT record FROM account WHERE code='BANK' ORDER BY record LIMIT 1), "
        "defcnrecno=(SELECT record FROM account WHERE code='CNADJ' ORDER BY record LIMIT 1), "
        "defdnrecno=(SELECT record FROM account WHERE code='DNADJ' ORDER BY record LIMIT 1), "
        "defobrecno=(SELECT record FROM account WHERE code='OBCTRL' ORDER BY record LIMIT 1) "
        "WHERE coalesce(defintrecno, 0) < 1"));
    tx.commit();
}

void billItemsIfEmpty(Database& db) {
    if (!isEmpty(db, QStringLiteral("billitem")))
        return;
    static const std::array<std::pair<const char*, const char*>, 8> items = {{
        {"RENT", "Rental Charge"},
        {"SERV", "Service Charge"},
        {"ELEC", "Electricity Charge"},
        {"PARK", "Parking Charge"},
        {"AIRC", "Additional Air-Cond. Charge"},
        {"WATE", "Water/Sewerage Charges"},
        {"DEPO", "Deposit"},
        {"OTHE", "Other Charges"},
    }};
    Transaction tx(db);
    for (const auto& [code, name] : items) {
        // acrecno points at the account with the same code, the lowest record if there are
        // several, and becomes -1 when there is none, so the item is inserted either way.
        db.execute(
            QStringLiteral("INSERT INTO billitem (code, name, acrecno) VALUES (:code, :name, "
                           "coalesce((SELECT record FROM account WHERE code=:code ORDER BY record "
                           "LIMIT 1), -1))"),
            {{":code", QString::fromLatin1(code)}, {":name", QString::fromLatin1(name)}});
    }
    tx.commit();
}

void storedSearchesIfEmpty(Database& db) {
    if (!isEmpty(db, QStringLiteral("srchcmd")))
        return;
    // Each script is an SQL condition. The bungalow ones lower the case and match the start of the
    // text, so they find both Bungalow (single storey) ss and Bungalow (3 storey). BETWEEN
    // includes both ends, and February 2012 had 29 days.
    static const std::array<std::pair<const char*, const char*>, 6> searches = {{
        {"Where there is 1 level", "levels=1"},
        {"Where there are 5 rooms", "rooms=5"},
        {"Where property type is bungalow", "lower(proptype) like 'bungalow%'"},
        {"Where owner is migrating", "lower(remarks) like '%migrating%'"},
        {"Where bungalow and price is more than 5 million",
         "lower(proptype) like 'bungalow%' and price>5000000"},
        {"Where listing date is in February 2012", "listed between '2012-02-01' and '2012-02-29'"},
    }};
    Transaction tx(db);
    for (const auto& [name, script] : searches) {
        db.execute(QStringLiteral("INSERT INTO srchcmd (name, script) VALUES (:n, :s)"),
                   {{":n", QString::fromLatin1(name)}, {":s", QString::fromLatin1(script)}});
    }
    tx.commit();
}

int copyNewModules(Database& db) {
    Transaction tx(db);
    // A fresh list takes the offered levels; a row missing from a list in use
    // was most likely deleted to lift its guard, so it comes back closed to all
    // but the most privileged.
    const bool fresh = isEmpty(db, QStringLiteral("mnmodcod"));
    // Marks where the new rows begin: 1 for an empty list, 41 when the highest record is 40. It
    // must be read before the insert, and relies on the database numbering new rows above the
    // highest one present.
    const qint64 first =
        db.scalar(QStringLiteral("SELECT coalesce(max(record), 0) + 1 FROM mnmodcod")).toLongLong();
    // NULL modules are filtered out of the subselect because a single NULL there would keep NOT IN
    // from ever being true, and nothing would be added. Offered modules are those with proc other
    // than 0; ORDER BY inserts them in the master list's order.
    const int added = db.execute(
        QStringLiteral(
            "INSERT INTO mnmodcod (modcode, modcodesub, moddesc, modaccess, module, modtype, "
            "restate, pm) "
            "SELECT modcode, modcodesub, moddesc, CASE WHEN :fresh THEN modaccess ELSE 0 END, "
            "module, modtype, restate, pm FROM mdaccess "
            "WHERE proc<>0 AND NOT module IN (SELECT module FROM mnmodcod WHERE module IS NOT "
            "NULL) "
            "ORDER BY record"),
        {{":fresh", fresh}});
    // Seals from the first new row on and not the whole list: sealing an older row again would
    // make it verify even if it had been changed outside the program.
    if (added > 0)
        security_seal::sealModulesFrom(db, first);
    tx.commit();
    return added;
}

void resetNextNumber(Database& db) {
    Transaction tx(db);
    // With no cltran row, min(record) is NULL, the comparison matches nothing and the update
    // reports 0 rows, which leads to the insert. If there are several such rows, the one with the
    // lowest record is reset.
    if (db.execute(
            QStringLiteral("UPDATE nextnum SET lastno=0 WHERE record=(SELECT min(record) FROM "
                           "nextnum WHERE tablename='cltran')")) == 0) {
        db.execute(QStringLiteral("INSERT INTO nextnum (tablename, lastno) VALUES ('cltran', 0)"));
    }
    tx.commit();
}

}  // namespace seeds
