#include "security/AccessRules.h"

#include "data/Database.h"
#include "data/SecuritySeal.h"
#include "security/UserRules.h"

QString moduleText(qint64 moduleCode) {
    return QString::number(moduleCode);
}

std::optional<ModuleEntry> findModule(Database& db, const QString& module) {
    Query q = db.query(
        QStringLiteral("SELECT modaccess, moddesc, record FROM mnmodcod WHERE module=:module "
                       "ORDER BY record LIMIT 1"),
        {{":module", module}});
    if (!q.next())
        return std::nullopt;
    // A row changed outside the program guards its module as closely as it can.
    if (!security_seal::moduleSound(db, q.integer(2)))
        return ModuleEntry{kLowestAccessLevel, q.text(1)};
    // A level left empty counts as the default 9, as the list's refresh sets it.
    const int level = q.isNull(0) ? 9 : static_cast<int>(q.integer(0));
    return ModuleEntry{level, q.text(1)};
}

bool levelAllows(int moduleLevel, int userLevel) {
    return moduleLevel >= userLevel;
}

AccessVerdict checkModuleAccess(Database& db, qint64 moduleCode, int userLevel) {
    if (moduleCode == 0)
        return AccessVerdict{false, false};
    const std::optional<ModuleEntry> entry = findModule(db, moduleText(moduleCode));
    if (!entry) {
        // A module the program offers has a row unless someone deleted it to lift its guard.
        const bool offered = db.scalar(QStringLiteral("SELECT 1 FROM mdaccess WHERE proc<>0 AND "
                                                      "module=:module LIMIT 1"),
                                       {{":module", moduleText(moduleCode)}})
                                 .isValid();
        return AccessVerdict{!offered || levelAllows(kLowestAccessLevel, userLevel), true};
    }
    return AccessVerdict{levelAllows(entry->level, userLevel), false};
}

QString missingModuleMessage(qint64 moduleCode) {
    return QStringLiteral("Module ") + moduleText(moduleCode) +
           QStringLiteral(" not in module access file");
}
