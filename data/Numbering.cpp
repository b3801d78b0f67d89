#include "data/Numbering.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/PreferencesStore.h"
#include "data/Transaction.h"

#include <algorithm>

namespace {

NumberedKind numberedKind(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::Bill:
            return NumberedKind::Bill;
        case DocumentKind::Receipt:
            return NumberedKind::Receipt;
        case DocumentKind::CreditNote:
            return NumberedKind::CreditNote;
        case DocumentKind::DebitNote:
            return NumberedKind::DebitNote;
    }
    return NumberedKind::Bill;
}

}  // namespace

// Only the kind's own counter is read and advanced: every document draws a
// number, and the whole preference row costs more to read than the document
// to write.
QString nextDocumentNumber(Database& db, DocumentKind kind) {
    Transaction tx(db);
    const QString columns = PreferencesStore::columnPrefix(numberedKind(kind));
    qint64 record = 0;
    NumberingParams counter;
    {
        Query q = db.query(
            QStringLiteral("SELECT record, %1prefix, %1suffix, %1nextno, %1lpad FROM prefer "
                           "ORDER BY record LIMIT 1")
                .arg(columns));
        if (!q.next())
            throw DbError(QStringLiteral("The preference row is missing"));
        record = q.integer(0);
        counter = {q.text(1), q.text(2), static_cast<int>(q.integer(3)),
                   static_cast<int>(q.integer(4))};
    }
    const int n = std::max(1, counter.nextNumber);
    db.execute(QStringLiteral("UPDATE prefer SET %1nextno=:next WHERE record=:record").arg(columns),
               {{":next", n + 1}, {":record", record}});
    tx.commit();
    const QString digits = QString::number(n).rightJustified(std::max(counter.leftPad, 0), u'0');
    return counter.prefix.trimmed() + digits + counter.suffix;
}
