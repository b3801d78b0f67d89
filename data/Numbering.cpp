#include "data/Numbering.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/EngineSql.h"
#include "data/LedgerEntries.h"
#include "data/PreferencesStore.h"
#include "data/Refusal.h"
#include "data/Transaction.h"

#include <QHash>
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

// Numbers looked at by the locked read of the counter when a save draws one:
// the next few, so that a save taking a number while others do still finds its
// number among them.
constexpr int kLikelyNumbers = 8;

struct Counter {
    qint64 record = 0;
    NumberingParams params;
    QHash<QString, bool> looked;  // number -> a document of the kind has it
};

QString counterColumns(const QString& columns) {
    return QStringLiteral("%1prefix, %1suffix, %1nextno, %1lpad").arg(columns);
}

NumberingParams paramsAt(const Query& q, int first) {
    return {q.text(first), q.text(first + 1), static_cast<int>(q.integer(first + 2)),
            static_cast<int>(q.integer(first + 3))};
}

// The numbers a single draw will most likely give, read before the lock.
// The lock is then held one exchange with a server shorter: the locked read
// of the counter tells at once which of them are taken.
QStringList likelyNumbers(Database& db, const QString& columns) {
    Query q = db.query(QStringLiteral("SELECT %1 FROM prefer ORDER BY record LIMIT 1")
                           .arg(counterColumns(columns)));
    if (!q.next())
        return {};
    const NumberingParams params = paramsAt(q, 0);
    QStringList numbers;
    for (int i = 0; i < kLikelyNumbers; ++i)
        numbers << formatDocumentNumber(params, std::max(1, params.nextNumber) + i);
    return numbers;
}

// The counter's row, locked until the transaction ends, and whether each of
// the `likely` numbers is taken, read after the lock so that no other save
// can take one meanwhile.
Counter readCounter(Database& db, const QString& columns, const QString& table,
                    const QStringList& likely) {
    QString taken;
    SqlParams params;
    for (int i = 0; i < likely.size(); ++i) {
        const QString name = QStringLiteral(":n%1").arg(i);
        taken += QStringLiteral(
                     ", CASE WHEN EXISTS (SELECT 1 FROM %1 WHERE ref=%2) THEN 1 "
                     "ELSE 0 END")
                     .arg(table, name);
        params.emplace_back(name, likely[i]);
    }
    Query q =
        db.query(QStringLiteral("SELECT record, %1%2 FROM prefer ORDER BY record LIMIT 1%3")
                     .arg(counterColumns(columns), taken, engine_sql::lockingRead(db.engine())),
                 params);
    if (!q.next())
        throw DbError(QStringLiteral("The preference row is missing"));
    Counter counter{q.integer(0), paramsAt(q, 1), {}};
    for (int i = 0; i < likely.size(); ++i)
        counter.looked.insert(likely[i], q.integer(5 + i) != 0);
    return counter;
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
    const QString columns = PreferencesStore::columnPrefix(numberedKind(kind));
    const QString table = QString::fromLatin1(documentTables(kind).header);
    const QStringList likely = count == 1 ? likelyNumbers(db, columns) : QStringList();
    lockDocumentNumbers(db, kind);
    const Counter counter = readCounter(db, columns, table, likely);
    qint64 n = std::max(1, counter.params.nextNumber);
    qint64 last = n - 1;
    numbers.reserve(static_cast<std::size_t>(count));
    const auto take = [&](const QString& candidate, qint64 at) {
        if (candidate.size() > kDocumentNumberWidth) {
            throw Refusal(QStringLiteral("No %1 number can be given: %2; change the "
                                         "numbering in the preferences")
                              .arg(kindNoun(kind), tooLong(candidate)));
        }
        numbers.push_back(candidate);
        last = at;
    };
    // The numbers the locked read looked at need no look-up of their own.
    for (; static_cast<int>(numbers.size()) < count; ++n) {
        const QString candidate = formatDocumentNumber(counter.params, n);
        const auto looked = counter.looked.constFind(candidate);
        if (looked == counter.looked.cend())
            break;
        if (!*looked)
            take(candidate, n);
    }
    // The first try asks for just the numbers wanted; only when some are taken
    // already (typed by hand) does it look further ahead in batches.
    bool first = counter.looked.isEmpty();
    while (static_cast<int>(numbers.size()) < count) {
        const int wanted = count - static_cast<int>(numbers.size());
        const int batch = first ? wanted : std::max(wanted, kSmallestBatch);
        first = false;
        QStringList candidates;
        for (int i = 0; i < batch; ++i)
            candidates << formatDocumentNumber(counter.params, n + i);
        const QSet<QString> taken = numbersInUse(db, table, candidates);
        for (int i = 0; i < batch && static_cast<int>(numbers.size()) < count; ++i) {
            if (!taken.contains(candidates[i]))
                take(candidates[i], n + i);
        }
        n += batch;
    }
    db.executeQueued(
        QStringLiteral("UPDATE prefer SET %1nextno=:next WHERE record=:record").arg(columns),
        {{":next", last + 1}, {":record", counter.record}});
    if (tx)
        tx->commit();
    return numbers;
}
