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

QList<Probe> probesOf(RecordKind kind) {
    switch (kind) {
        case RecordKind::Client:
            return {{"cltran", "clrecno"},
                    {"ardata", "clrecno"},
                    {"acledger", "clrecno"},
                    {"cledger", "clrecno"}};
        case RecordKind::Account:
            return {{"cltran", "acrecno"},  {"billitem", "acrecno"}, {"acledger", "acrecno"},
                    {"billdet", "acrecno"}, {"rctdet", "acrecno"},   {"cndet", "acrecno"},
                    {"dndet", "acrecno"}};
        case RecordKind::BillItem:
            return {{"artobill", "bitemrecno"}, {"billdet", "bitemrecno"}, {"dndet", "bitemrecno"}};
        case RecordKind::Debtor:
            return {{"bill", "arprecno"}, {"arledger", "arprecno"}, {"artobill", "arprecno"},
                    {"rct", "arprecno"},  {"cn", "arprecno"},       {"dn", "arprecno"}};
        case RecordKind::PropertyType:
            return {{"property", "typerecno"}};
    }
    return {};
}

}  // namespace

bool isRecordInUse(Database& db, qint64 record, RecordKind kind) {
    for (const Probe& p : probesOf(kind)) {
        const QString sql = QStringLiteral("SELECT record FROM %1 WHERE %2=:nRecord LIMIT 1")
                                .arg(QLatin1String(p.table), QLatin1String(p.column));
        if (db.scalar(sql, {{":nRecord", record}}).isValid())
            return true;
    }
    return false;
}
