#include "data/Numbering.h"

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

QString nextDocumentNumber(Database& db, DocumentKind kind) {
    Transaction tx(db);
    PreferencesStore store(db);
    const Preferences row = store.load();
    if (row.record == 0)
        throw DbError(QStringLiteral("The preference row is missing"));
    const NumberingParams& counter = row.numberingOf(numberedKind(kind));
    const int n = std::max(1, counter.nextNumber);
    Preferences advanced = row;
    advanced.numberingOf(numberedKind(kind)).nextNumber = n + 1;
    store.save(row, advanced);
    tx.commit();
    const QString digits = QString::number(n).rightJustified(std::max(counter.leftPad, 0), u'0');
    return counter.prefix.trimmed() + digits + counter.suffix;
}
