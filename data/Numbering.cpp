#include "data/Numbering.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/EngineSql.h"
#include "data/LedgerEntries.h"
#include "data/PreferencesStore.h"
#include "data/Refusal.h"
#include "data/Transaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

// Candidates checked together when only a few numbers are wanted, so that a
// run of numbers typed by hand is skipped in one look-up.
constexpr int kSmallestBatch = 32;

NumberedKind numberedKind(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::Bill:
            return NumberedKind::Bill;
        case DocumentKind::Receipt:
            return NumberedKind::Receipt;
        case DocumentKind::CreditNote:
            return NumberedKind::CreditNote;
        case DocumentKind::DebitNote:
        case DocumentKind::InterestCharge:
            return NumberedKind::DebitNote;
    }
    return NumberedKind::Bill;
}

QString kindNoun(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::Bill:
            return QStringLiteral("bill");
        case DocumentKind::Receipt:
            return QStringLiteral("receipt");
        case DocumentKind::CreditNote:
            return QStringLiteral("credit note");
        case DocumentKind::DebitNote:
        case DocumentKind::InterestCharge:
            return QStringLiteral("debit note");
    }
    return {};
}

QString tooLong(const QString& number) {
    return QStringLiteral("Numbers such as %1 are longer than %2 characters")
        .arg(number)
        .arg(kDocumentNumberWidth);
}

// The candidates that a document of the table already has, in one look-up.
QSet<QString> numbersInUse(Database& db, const QString& table, const QStringList& candidates) {
    // A form's save draws one number: one look at the index.
    if (candidates.size() == 1) {
        QSet<QString> taken;
        if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE ref=:ref LIMIT 1").arg(table),
                      {{":ref", candidates.front()}})
                .isValid())
            taken.insert(candidates.front());
        return taken;
    }
    QJsonArray list;
    for (const QString& c : candidates)
        list.append(c);
    Query q = db.query(
        QStringLiteral("SELECT ref FROM %1 WHERE ref IN (%2)")
            .arg(table, engine_sql::jsonTexts(db.engine(), QStringLiteral(":numbers"))),
        {{":numbers", QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))}});
    QSet<QString> taken;
    while (q.next())
        taken.insert(q.text(0));
    return taken;
}

}  // namespace

QString formatDocumentNumber(const NumberingParams& params, qint64 n) {
    const QString digits = QString::number(n).rightJustified(std::max(params.leftPad, 0), u'0');
    return params.prefix.trimmed() + digits + params.suffix;
}

QString numberingProblem(const NumberingParams& params) {
    const QString next = formatDocumentNumber(params, std::max(1, params.nextNumber));
    return next.size() > kDocumentNumberWidth ? tooLong(next) : QString();
}

void lockDocumentNumbers(Database& db, DocumentKind kind) {
    engine_sql::lockName(db,
                         QLatin1String(documentTables(kind).header) + QStringLiteral(":numbers"));
}

QString nextDocumentNumber(Database& db, DocumentKind kind) {
    return nextDocumentNumbers(db, kind, 1).front();
}

// Only the kind's own counter is read and advanced: every document draws a
// number, and the whole preference row costs more to read than the document
// to write.
std::vector<QString> nextDocumentNumbers(Database& db, DocumentKind kind, int count) {
    std::vector<QString> numbers;
    if (count <= 0)
        return numbers;
    // The counter is read and written as one; its one write is the last
    // statement, so inside a caller's transaction no savepoint is needed.
    std::optional<Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    lockDocumentNumbers(db, kind);
    const QString columns = PreferencesStore::columnPrefix(numberedKind(kind));
    qint64 record = 0;
    NumberingParams counter;
    {
        Query q = db.query(
            QStringLiteral("SELECT record, %1prefix, %1suffix, %1nextno, %1lpad FROM prefer "
                           "ORDER BY record LIMIT 1%2")
                .arg(columns, engine_sql::lockingRead(db.engine())));
        if (!q.next())
            throw DbError(QStringLiteral("The preference row is missing"));
        record = q.integer(0);
        counter = {q.text(1), q.text(2), static_cast<int>(q.integer(3)),
                   static_cast<int>(q.integer(4))};
    }
    const QString table = QString::fromLatin1(documentTables(kind).header);
    qint64 n = std::max(1, counter.nextNumber);
    qint64 last = n - 1;
    numbers.reserve(static_cast<std::size_t>(count));
    // The first try asks for just the numbers wanted; only when some are taken
    // already (typed by hand) does it look further ahead in batches.
    bool first = true;
    while (static_cast<int>(numbers.size()) < count) {
        const int wanted = count - static_cast<int>(numbers.size());
        const int batch = first ? wanted : std::max(wanted, kSmallestBatch);
        first = false;
        QStringList candidates;
        for (int i = 0; i < batch; ++i)
            candidates << formatDocumentNumber(counter, n + i);
        const QSet<QString> taken = numbersInUse(db, table, candidates);
        for (int i = 0; i < batch && static_cast<int>(numbers.size()) < count; ++i) {
            if (taken.contains(candidates[i]))
                continue;
            if (candidates[i].size() > kDocumentNumberWidth) {
                throw Refusal(QStringLiteral("No %1 number can be given: %2; change the "
                                             "numbering in the preferences")
                                  .arg(kindNoun(kind), tooLong(candidates[i])));
            }
            numbers.push_back(candidates[i]);
            last = n + i;
        }
        n += batch;
    }
    db.executeQueued(
        QStringLiteral("UPDATE prefer SET %1nextno=:next WHERE record=:record").arg(columns),
        {{":next", last + 1}, {":record", record}});
    if (tx)
        tx->commit();
    return numbers;
}
