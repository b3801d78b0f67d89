#include "data/ScratchTable.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <atomic>

namespace {

QString uniqueName() {
    static std::atomic<quint64> counter{0};
    // Temp tables are private to their connection already; the counter keeps the
    // scratch tables of one run apart, the process id tells runs apart in the
    // error reports of workstations sharing a data directory.
    return QStringLiteral("nc%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetch_add(1) + 1);
}

}  // namespace

ScratchTable::ScratchTable(Database& db) : db_(db), name_(uniqueName()) {}

ScratchTable::ScratchTable(Database& db, const QString& select, const SqlParams& params)
    : ScratchTable(db) {
    db_.execute(QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(quotedName(), select), params);
}

ScratchTable::~ScratchTable() {
    try {
        db_.execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quotedName()));
    } catch (...) {
        // A destructor must not throw; the connection drops temp tables when it closes.
    }
}

QString ScratchTable::quotedName() const {
    return QLatin1Char('"') + name_ + QLatin1Char('"');
}
