#include "data/ReferenceCheck.h"

#include "data/Database.h"

#include <QList>

namespace {

// A table and the column in it that may hold the record; a kind's probes run
// in list order and the first hit ends the check.
struct Probe {
    const char* table;
    const char* column;
};

QList<Probe> probesOf(MasterTable kind) {
    switch (kind) {
        case MasterTable::Clients:
            return {{"cltran", "clrecno"},
                    {"ardata", "clrecno"},
                    {"acledger", "clrecno"},
                    {"cledger", "clrecno"}};
        case MasterTable::Accounts:
            return {{"cltran", "acrecno"},  {"billitem", "acrecno"}, {"acledger", "acrecno"},
                    {"billdet", "acrecno"}, {"rctdet", "acrecno"},   {"cndet", "acrecno"},
                    {"dndet", "acrecno"}};
        case MasterTable::BillItems:
            return {{"artobill", "bitemrecno"}, {"billdet", "bitemrecno"}, {"dndet", "bitemrecno"}};
        case MasterTable::Debtors:
            return {{"bill", "arprecno"}, {"arledger", "arprecno"}, {"artobill", "arprecno"},
                    {"rct", "arprecno"},  {"cn", "arprecno"},       {"dn", "arprecno"}};
        case MasterTable::PropertyTypes:
            return {{"property", "typerecno"}};
        case MasterTable::AdjustmentTypes:
        case MasterTable::Properties:
            break;  // no table refers to their rows
    }
    return {};
}

}  // namespace

bool isRecordInUse(Database& db, qint64 record, MasterTable kind) {
    for (const Probe& p : probesOf(kind)) {
        const QString sql = QStringLiteral("SELECT record FROM %1 WHERE %2=:nRecord LIMIT 1")
                                .arg(QLatin1String(p.table), QLatin1String(p.column));
        if (db.scalar(sql, {{":nRecord", record}}).isValid())
            return true;
    }
    return false;
}
