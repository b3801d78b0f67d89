#include "app/ShellPreferences.h"

#include "data/Database.h"

ShellPreferences ShellPreferences::read(Database& db) {
    ShellPreferences p;
    Query q = db.query(QStringLiteral("SELECT coname, showtodo FROM prefer ORDER BY record LIMIT 1"));
    if (q.next()) {
        p.companyName = q.text(0);
        p.showTodo = q.isNull(1) || q.boolean(1);
    }
    return p;
}

QString mainWindowCaption(const QString& modeName, const QString& version, const QString& companyName) {
    return (QStringLiteral("QUILL ") + modeName + QLatin1Char(' ') + version.trimmed() + QStringLiteral(" - ") +
            companyName.toUpper())
        .trimmed();
}

QString readyStatusText(const QString& dataDirectory, const QString& userName) {
    return QStringLiteral("Ready (") + dataDirectory.toUpper() + QStringLiteral("). Current User: ") + userName;
}
