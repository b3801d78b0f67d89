/*
 * Lists the modules of mnmodcod with their access levels, changes a level, and rebuilds the table
 * from the master list mdaccess. The rebuild replaces the rows but carries the levels over by
 * module code. Both writing paths renew the seals inside the transaction that changes the rows, so
 * a level and its seal are committed together or not at all.
 */
#include "security/ModuleAccessStore.h"

#include "data/Database.h"
#include "data/ScratchTable.h"
#include "data/SecuritySeal.h"
#include "data/Transaction.h"
#include "security/UserRules.h"

ModuleAccessStore::ModuleAccessStore(Database& db) : db_(db) {}

std::vector<ModuleGroup> ModuleAccessStore::groups(bool realEstateMode) const {
    // The mode flag names a column, so the two texts are fixed rather than built.
    const QString sql =
        realEstateMode ? QStringLiteral(
                             "SELECT record, module, moddesc, modaccess, modtype FROM mnmodcod "
                             "WHERE restate<>0 ORDER BY modtype, module, record")
                       : QStringLiteral(
                             "SELECT record, module, moddesc, modaccess, modtype FROM mnmodcod "
                             "WHERE pm<>0 ORDER BY modtype, module, record");
    std::vector<ModuleGroup> result;
    Query q = db_.query(sql);
    while (q.next()) {
        const QString type = q.text("modtype");
        // The query sorts by type first, so comparing with the last group is enough; unsorted rows
        // would split one type into several groups.
        if (result.empty() || result.back().type != type) {
            result.push_back(ModuleGroup{type, heading(type), {}});
        }
        result.back().modules.push_back(ModuleAccessRow{q.integer("record"), q.text("module"),
                                                        q.text("moddesc"),
                                                        static_cast<int>(q.integer("modaccess"))});
    }
    return result;
}

bool ModuleAccessStore::setAccess(qint64 record, int level) {
    if (level < kLowestAccessLevel || level > kHighestAccessLevel)
        return false;
    Transaction tx(db_);
    db_.execute(QStringLiteral("UPDATE mnmodcod SET modaccess=:level WHERE record=:record"),
                {{":level", level}, {":record", record}});
    // Sealed after the update, so that the seal is made from the new level. A row whose seal does
    // not verify is guarded at the most privileged level.
    security_seal::sealModule(db_, record);
    tx.commit();
    return true;
}

QString ModuleAccessStore::heading(const QString& moduleType) {
    // Drops the first two characters of the type; a type of two characters or fewer gives an empty
    // heading.
    return moduleType.mid(2);
}

void refreshFromMasterList(Database& db) {
    // The copy must be taken before the table is emptied, as it then holds the only record of the
    // old levels.
    ScratchTable saved(db, QStringLiteral("SELECT module, modaccess, record FROM mnmodcod"));
    Transaction tx(db);
    // A level changed outside the program is not carried over as it stands.
    Query rows = db.query(QStringLiteral("SELECT record FROM %1").arg(saved.quotedName()));
    std::vector<qint64> unsound;
    while (rows.next()) {
        // The seals are checked while the old rows still stand in mnmodcod. The failing records
        // are collected first, so the copy is not updated while it is being read.
        if (!security_seal::moduleSound(db, rows.integer(0)))
            unsound.push_back(rows.integer(0));
    }
    for (const qint64 record : unsound) {
        db.execute(QStringLiteral("UPDATE %1 SET modaccess=:level WHERE record=:record")
                       .arg(saved.quotedName()),
                   {{":level", kLowestAccessLevel}, {":record", record}});
    }
    db.execute(QStringLiteral("DELETE FROM mnmodcod"));
    // The rows arrive without a level, which the next statement fills in from the copy: a module
    // saved with levels 3 and 7 gets 3, and one with no saved level gets 9.
    db.execute(QStringLiteral(
        "INSERT INTO mnmodcod (modcode, modcodesub, moddesc, module, modtype, restate, pm) "
        "SELECT modcode, modcodesub, moddesc, module, modtype, restate, pm FROM mdaccess "
        "WHERE proc<>0 ORDER BY record"));
    // Should the old list have held a module twice, the stricter level wins.
    db.execute(QStringLiteral("UPDATE mnmodcod SET modaccess=coalesce((SELECT min(b.modaccess) "
                              "FROM %1 b WHERE b.module=mnmodcod.module), 9)")
                   .arg(saved.quotedName()));
    // Sealing comes last, once the new rows have their final levels.
    security_seal::sealAllModules(db);
    tx.commit();
}
