#include "security/AccessRules.h"

#include "data/Database.h"

QString moduleText(qint64 moduleCode) {
    return QString::number(moduleCode);
}

std::optional<ModuleEntry> findModule(Database& db, const QString& module) {
    Query q =
        db.query(QStringLiteral("SELECT modaccess, moddesc FROM mnmodcod WHERE module=:module "
                                "ORDER BY record LIMIT 1"),
                 {{":module", module}});
    if (!q.next())
        return std::nullopt;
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
    if (!entry)
        return AccessVerdict{true, true};
    return AccessVerdict{levelAllows(entry->level, userLevel), false};
}

QString missingModuleMessage(qint64 moduleCode) {
    return QStringLiteral("Module ") + moduleText(moduleCode) +
           QStringLiteral(" not in module access file");
}
