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
                             "select record, module, moddesc, modaccess, modtype from mnmodcod "
                             "where restate order by modtype, module, record")
                       : QStringLiteral(
                             "select record, module, moddesc, modaccess, modtype from mnmodcod "
                             "where pm order by modtype, module, record");
    std::vector<ModuleGroup> result;
    Query q = db_.query(sql);
    while (q.next()) {
        const QString type = q.text("modtype");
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
    db_.execute(QStringLiteral("update mnmodcod set modaccess=:level where record=:record"),
                {{":level", level}, {":record", record}});
    security_seal::sealModule(db_, record);
    tx.commit();
    return true;
}

QString ModuleAccessStore::heading(const QString& moduleType) {
    return moduleType.mid(2);
}

void refreshFromMasterList(Database& db) {
    ScratchTable saved(db, QStringLiteral("select module, modaccess, record from mnmodcod"));
    Transaction tx(db);
    // A level changed outside the program is not carried over as it stands.
    Query rows = db.query(QStringLiteral("select record from %1").arg(saved.quotedName()));
    std::vector<qint64> unsound;
    while (rows.next()) {
        if (!security_seal::moduleSound(db, rows.integer(0)))
            unsound.push_back(rows.integer(0));
    }
    for (const qint64 record : unsound) {
        db.execute(QStringLiteral("update %1 set modaccess=:level where record=:record")
                       .arg(saved.quotedName()),
                   {{":level", kLowestAccessLevel}, {":record", record}});
    }
    db.execute(QStringLiteral("delete from mnmodcod"));
    db.execute(QStringLiteral(
        "insert into mnmodcod (modcode, modcodesub, moddesc, module, modtype, restate, pm) "
        "select modcode, modcodesub, moddesc, module, modtype, restate, pm from mdaccess "
        "where proc order by record"));
    // Should the old list have held a module twice, the stricter level wins.
    db.execute(QStringLiteral("update mnmodcod set modaccess=coalesce((select min(b.modaccess) "
                              "from %1 b where b.module=mnmodcod.module), 9)")
                   .arg(saved.quotedName()));
    security_seal::sealAllModules(db);
    tx.commit();
}
