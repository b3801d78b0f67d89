/*
 * Creates, checks, repairs and upgrades tables from their TableDef definitions, on a server or in
 * the embedded files, with onServer choosing the SQL. For the files, repair means rebuildTable,
 * which copies the rows into a fresh table; checkTables and makeTablesStrict both rely on it. A
 * server's tables are never rebuilt by the check, only given what they lack. Changes that belong
 * together share a Transaction, committed as the last step. Row number counters are carried along
 * through sequenceOf and raiseSequence, so that numbers already given are not given again.
 */
#include "data/TableMaintenance.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/SandboxedServerSelect.h"
#include "data/Schema.h"
#include "data/SecuritySeal.h"
#include "data/Seeds.h"
#include "data/ServerSchema.h"
#include "data/Transaction.h"

namespace table_maintenance {

namespace {

bool onServer(const Database& db) {
    return db.engine() == Database::Engine::Server;
}

// The table comes first because its indexes and triggers refer to it. The counter is raised after
// seeding, and raiseSequence leaves it alone when the seed rows have already taken it further than
// lastAutoInc.
void createTable(Database& db, const TableDef& t, bool seed = true) {
    const bool server = onServer(db);
    db.execute(server ? server_schema::createTable(t) : schema_sql::createTable(t, t.qname()));
    for (const QString& sql : server ? server_schema::createIndexesAndTriggers(t)
                                     : schema_sql::createIndexesAndTriggers(t))
        db.execute(sql);
    if (seed)
        seeds::atCreation(db, t.qname());
    raiseSequence(db, t, t.lastAutoInc);
}

// The view the property search reads on a server, under a role of its own.
// Making the role needs the right to make roles: without it the office works
// and only its property search is refused.
void createSearchView(Database& db) {
    const TableDef* property = findTable(QStringLiteral("property"));
    // Every workstation's start-up passes here; the view and its grant are
    // made once, since making them again locks what the others read.
    if (sandboxed_select::serverViewReady(db, sandboxed_select::kPropertiesName))
        return;
    try {
        // createMissingTables already holds a transaction when it calls this. The inner one groups
        // the view's statements, and the catch keeps a refusal from reaching the caller and ending
        // its work.
        Transaction tx(db);
        for (const QString& sql :
             sandboxed_select::serverViewStatements(*property, sandboxed_select::kPropertiesName))
            db.execute(sql);
        tx.commit();
    } catch (const DbError&) {
        // The search says why it is refused when the view is missing.
    }
}

// The server's schemas for the business and system tables; the embedded
// store has its two files.
void createSchemas(Database& db) {
    if (!onServer(db))
        return;
    for (const QString& sql : server_schema::createSchemas())
        db.execute(sql);
}

void addColumn(Database& db, const TableDef& t, const ColumnDef& c) {
    db.execute(onServer(db) ? server_schema::addColumn(t, c) : schema_sql::addColumn(t, c));
}

// A server's tables are not repaired as files are: what the definitions
// declare and the server lacks (a column, an index, the width rules) is
// added, and what still differs is reported.
bool checkServerTable(Database& db, const TableDef& t, const StartupFeedback& feedback,
                      CheckReport& report) {
    // An empty list means the table matches its definition, so it is left untouched and does not
    // appear among the repaired.
    const QStringList before = server_schema::differences(db, t);
    if (before.isEmpty())
        return true;
    try {
        Transaction tx(db);
        const QStringList columns = db.columnsOf(t.qname());
        // Only columns the server lacks are added; one that exists with another type is left for
        // the second comparison to report.
        for (const ColumnDef& c : t.columns) {
            const QString name = QString::fromLatin1(c.name.data(), qsizetype(c.name.size()));
            if (!columns.contains(name, Qt::CaseInsensitive))
                addColumn(db, t, c);
        }
        // Runs after the columns, since an index may cover one that was only just added.
        for (const QString& sql : server_schema::createIndexesAndTriggers(t))
            db.execute(sql);
        tx.commit();
    } catch (const DbError& e) {
        // Shown rather than thrown, so the remaining tables are still checked. Whether this one
        // failed is decided by comparing again below.
        feedback.showError(QStringLiteral("Error: ") + e.message());
    }
    const QStringList after = server_schema::differences(db, t);
    for (const QString& difference : after)
        feedback.showError(QStringLiteral("Error: ") + difference);
    // Counts as repaired as soon as something differed; a table that still differs afterwards is
    // listed under failed as well.
    report.repaired << t.qname();
    if (!after.isEmpty())
        report.failed << t.qname();
    return after.isEmpty();
}

bool hasAllIndexes(Database& db, const TableDef& t) {
    for (const IndexDef& index : t.indexes) {
        // An index on "record" alone is not looked for, so its absence never causes a rebuild. One
        // over "record" and a second column is still required.
        if (index.columns.size() == 1 && index.columns.front() == "record")
            continue;
        const QVariant found = db.scalar(
            QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='index' AND name=:n")
                .arg(t.schema()),
            {{":n", schema_sql::indexName(t, index)}});
        // An invalid value means that no row was found, so the index is missing. One missing index
        // is enough to have checkTables rebuild the table.
        if (!found.isValid())
            return false;
    }
    return true;
}

// Returns quietly for a sound table and throws DbError otherwise, which checkTables answers with a
// repair. The first SELECT is there only to fail on a table that cannot be read; its result is
// ignored, so an empty table passes.
void verifyTable(Database& db, const TableDef& t) {
    db.scalar(
        QStringLiteral("SELECT 1 FROM %1.%2 LIMIT 1").arg(t.schema(), schema_sql::quoted(t.name)));
    const QString verdict =
        db.scalar(QStringLiteral("PRAGMA %1.integrity_check(%2)").arg(t.schema(), t.qname()))
            .toString();
    // SQLite answers with the single word "ok" when it finds nothing wrong; any other text
    // describes the damage and becomes the error's message.
    if (verdict != QLatin1String("ok"))
        throw DbError(verdict);
}

// Turns a failed rebuild into false, so one damaged table does not end the whole check. The
// position i of n serves only the progress text, and the bar is finished on success and failure
// alike.
bool repair(Database& db, const QString& name, int i, int n, const StartupFeedback& feedback) {
    feedback.say(QStringLiteral("Repairing Table %1.DAT ... (%2/%3)").arg(name).arg(i).arg(n));
    feedback.bar(0);
    bool ok = true;
    try {
        rebuildTable(db, name.toLower());
    } catch (const DbError& e) {
        feedback.showError(QStringLiteral("Error: ") + e.message());
        ok = false;
    }
    feedback.bar(100);
    feedback.bar(-1);
    return ok;
}

// Lower-case names, compared exactly with qname() in rebuildTable.
const QStringList kSealedTables = {QStringLiteral("mnpsmain"), QStringLiteral("mnmodcod")};

// A directory from before the security rows were sealed is trusted once, as
// it stands, when its table gains the seal column.
void sealUpgradedRows(Database& db, const QString& table) {
    // Any name other than "mnpsmain" is taken for the module table, so callers pass only names
    // from kSealedTables. A third sealed table would need its own branch here.
    if (table == QLatin1String("mnpsmain"))
        security_seal::sealAllUsers(db);
    else
        security_seal::sealAllModules(db);
}

}  // namespace

qint64 sequenceOf(Database& db, const TableDef& t) {
    if (onServer(db))
        return server_schema::sequenceOf(db, t);
    // SQLite adds a table's row to sqlite_sequence with its first numbered insert. Before that
    // nothing is found and the result is 0.
    return db
        .scalar(QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name=:n").arg(t.schema()),
                {{":n", t.qname()}})
        .toLongLong();
}

void raiseSequence(Database& db, const TableDef& t, qint64 value) {
    if (onServer(db)) {
        server_schema::raiseSequence(db, t, value);
        return;
    }
    // The counter only ever goes up. With 40 stored, a value of 25 changes nothing, while 60 is
    // written and the next row gets 61.
    if (value <= 0 || sequenceOf(db, t) >= value)
        return;
    const QString table = t.schema() + QStringLiteral(".sqlite_sequence");
    // No row updated means the table has no counter yet, so one is inserted. The update has to be
    // tried first: sqlite_sequence has no unique key on name, and a plain insert could leave two
    // rows for one table.
    if (db.execute(QStringLiteral("UPDATE %1 SET seq=:v WHERE name=:n").arg(table),
                   {{":v", value}, {":n", t.qname()}}) == 0) {
        db.execute(QStringLiteral("INSERT INTO %1 (name, seq) VALUES (:n, :v)").arg(table),
                   {{":v", value}, {":n", t.qname()}});
    }
}

void createEmptyTables(Database& db) {
    Transaction tx(db);
    createSchemas(db);
    // No seed rows, as the copied office brings its own, but each counter is still raised to the
    // definition's lastAutoInc.
    for (const TableDef& t : allTables())
        createTable(db, t, false);
    tx.commit();
}

QStringList createMissingTables(Database& db) {
    QStringList created;
    Transaction tx(db);
    // On a server the schemas must exist before a table can be created in them.
    createSchemas(db);
    for (const TableDef& t : allTables()) {
        if (db.tableExists(t.qname()))
            continue;
        createTable(db, t);
        created << t.qname();
    }
    // Comes after the loop because the view reads the property table, which may have been created
    // only a moment ago.
    if (onServer(db))
        createSearchView(db);
    tx.commit();
    return created;
}

const QStringList& integrityList() {
    static const QStringList names = {
        QStringLiteral("ACCOUNT"),  QStringLiteral("ACLEDGER"), QStringLiteral("ADJTYPE"),
        QStringLiteral("ARDATA"),   QStringLiteral("ARLEDGER"), QStringLiteral("ARTOBILL"),
        QStringLiteral("BILL"),     QStringLiteral("BILLDET"),  QStringLiteral("BILLITEM"),
        QStringLiteral("CLEDGER"),  QStringLiteral("CLIENT"),   QStringLiteral("CLTRAN"),
        QStringLiteral("CN"),       QStringLiteral("CNDET"),    QStringLiteral("DN"),
        QStringLiteral("DNDET"),    QStringLiteral("MDACCESS"), QStringLiteral("MNMODCOD"),
        QStringLiteral("MNPSMAIN"), QStringLiteral("NEXTNUM"),  QStringLiteral("PREFER"),
        QStringLiteral("RCT"),      QStringLiteral("RCTDET"),   QStringLiteral("REPCTRL"),
        QStringLiteral("TODOLIST")};
    return names;
}

CheckReport checkTables(Database& db, bool forceRepair, const StartupFeedback& feedback) {
    CheckReport report;
    feedback.say(QStringLiteral("Checking Table Integrity ...."));
    const QStringList& names = integrityList();
    const int n = static_cast<int>(names.size());
    // Counts from 1 because i is shown to the user: ADJTYPE, at index 2 of the 25 names, is
    // reported as (3/25).
    for (int i = 1; i <= n; ++i) {
        const QString& name = names.at(i - 1);
        const TableDef* t = findTable(name);
        // A table that is absent is passed over and enters none of the report's lists; creating it
        // is left to createMissingTables.
        if (!t || !db.tableExists(t->qname()))
            continue;
        feedback.say(QStringLiteral("Checking Table Integrity for %1.DAT ...").arg(name));
        report.checked << t->qname();
        if (onServer(db)) {
            checkServerTable(db, *t, feedback, report);
            continue;
        }
        bool repaired = false;
        try {
            // forceRepair rebuilds without looking at the indexes first. verifyTable then runs on
            // the rebuilt table too, so the rebuild is itself checked.
            if (forceRepair || !hasAllIndexes(db, *t)) {
                repaired = true;
                if (!repair(db, name, i, n, feedback))
                    report.failed << t->qname();
            }
            verifyTable(db, *t);
        } catch (const DbError&) {
            repaired = true;
            if (!repair(db, name, i, n, feedback))
                report.failed << t->qname();
        }
        if (repaired)
            report.repaired << t->qname();
    }
    // Follows the repairs, since a rebuilt table already has every defined column; only tables
    // that were not rebuilt may still need one added.
    upgradeStructure(db, feedback);
    return report;
}

// Copies the rows into a new table made from the definition, drops the old one and gives the new
// one its name. Columns the definition does not know are lost with the old table; those the old
// table lacked are left out of the copy and get what the new table gives by default.
void rebuildTable(Database& db, const QString& table) {
    const TableDef* t = findTable(table);
    if (!t)
        throw DbError(QStringLiteral("Unknown table %1").arg(table));
    const QStringList existing = db.columnsOf(t->qname());
    QStringList common;
    QStringList values;
    for (const ColumnDef& c : t->columns) {
        const QString name = QString::fromLatin1(c.name.data(), qsizetype(c.name.size()));
        if (!existing.contains(name, Qt::CaseInsensitive))
            continue;
        // The two lists grow in step: the nth expression in values fills the nth column in common.
        common << schema_sql::quoted(c.name);
        values << schema_sql::copiedValue(c);
    }
    const QString fresh = t->qname() + QStringLiteral("__rebuild");
    const QString cols = common.join(QStringLiteral(", "));
    Transaction tx(db);
    // Must be read before the drop, because SQLite deletes a table's counter along with it. If the
    // counter stood at 500 and the highest row left is 480, the copy alone would bring it back
    // only to 480 and number 481 would be given twice.
    const qint64 sequence = sequenceOf(db, *t);
    // Clears away a table of the temporary name, should one exist, as the create below would fail
    // on it.
    db.execute(QStringLiteral("DROP TABLE IF EXISTS %1.\"%2\"").arg(t->schema(), fresh));
    db.execute(schema_sql::createTable(*t, fresh));
    db.execute(QStringLiteral("INSERT INTO %1.\"%2\" (%3) SELECT %4 FROM %1.%5")
                   .arg(t->schema(), fresh, cols, values.join(QStringLiteral(", ")),
                        schema_sql::quoted(t->name)));
    db.execute(QStringLiteral("DROP TABLE %1.%2").arg(t->schema(), schema_sql::quoted(t->name)));
    db.execute(QStringLiteral("ALTER TABLE %1.\"%2\" RENAME TO %3")
                   .arg(t->schema(), fresh, schema_sql::quoted(t->name)));
    // Made only now, because they are defined for the table's final name, and the old table's
    // indexes held their names until it was dropped.
    for (const QString& sql : schema_sql::createIndexesAndTriggers(*t))
        db.execute(sql);
    raiseSequence(db, *t, std::max<qint64>(sequence, t->lastAutoInc));
    // existing was read before the rebuild, so it tells whether the old table had seals. If it
    // had, they were copied as they were: sealing again would accept rows changed since.
    if (kSealedTables.contains(t->qname()) &&
        !existing.contains(QStringLiteral("seal"), Qt::CaseInsensitive)) {
        sealUpgradedRows(db, t->qname());
    }
    tx.commit();
}

void addMissingSeals(Database& db) {
    for (const QString& table : kSealedTables) {
        if (!db.tableExists(table) ||
            db.columnsOf(table).contains(QStringLiteral("seal"), Qt::CaseInsensitive)) {
            continue;
        }
        const TableDef* t = findTable(table);
        // Column and seals are committed together. Had the column been committed alone, the test
        // above would skip the table at the next run and its rows would stay unsealed.
        Transaction tx(db);
        addColumn(db, *t, *t->column("seal"));
        sealUpgradedRows(db, table);
        tx.commit();
    }
}

QStringList makeTablesStrict(Database& db) {
    if (onServer(db))
        return {};  // a server's columns hold only their declared type
    QStringList loose;
    Query q =
        db.query(QStringLiteral("SELECT schema || '.' || name FROM pragma_table_list "
                                "WHERE \"strict\"=0 AND schema IN ('main', 'sys')"));
    // The names are read to the end before any rebuild starts, since rebuilding drops and renames
    // the tables being listed.
    while (q.next())
        loose << q.text(0);
    QStringList rebuilt;
    // Going by the definitions leaves out SQLite's own tables, which the query lists as not strict
    // too.
    for (const TableDef& t : allTables()) {
        if (!loose.contains(t.schema() + QLatin1Char('.') + t.qname(), Qt::CaseInsensitive))
            continue;
        rebuildTable(db, t.qname());
        rebuilt << t.qname();
    }
    return rebuilt;
}

void upgradeStructure(Database& db, const StartupFeedback& feedback) {
    struct Upgrade {
        const char* table;
        std::vector<std::string_view> columns;
    };
    // A column added here needs its definition in the schema as well, because addColumn takes its
    // description from there.
    static const std::vector<Upgrade> upgrades = {{"mnmodcod", {"restate", "pm"}},
                                                  {"prefer", {"conameset"}}};
    for (const Upgrade& u : upgrades) {
        const QString name = QString::fromLatin1(u.table);
        feedback.say(
            QStringLiteral("Checking Table Structure for %1.DAT ....").arg(name.toUpper()));
        const TableDef* t = findTable(name);
        if (!db.tableExists(name))
            continue;
        const QStringList existing = db.columnsOf(name);
        Transaction tx(db);
        for (std::string_view column : u.columns) {
            const QString c = QString::fromLatin1(column.data(), qsizetype(column.size()));
            // Columns already present are skipped, so running this again changes nothing.
            if (!existing.contains(c, Qt::CaseInsensitive))
                addColumn(db, *t, *t->column(column));
        }
        tx.commit();
    }
}

}  // namespace table_maintenance
