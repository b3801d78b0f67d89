#include "data/Numbering.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Transaction.h"

#include <algorithm>
#include <array>

namespace {

struct NumberKey {
    const char* key;
    const char* select;
    const char* advance;
};

// Column names come only from this list; the caller's key merely selects a row.
constexpr std::array<NumberKey, 4> kNumberKeys = {{
    {"bill",
     "SELECT record, billprefix, billsuffix, billnextno, billlpad FROM prefer "
     "ORDER BY record LIMIT 1",
     "UPDATE prefer SET billnextno=:next WHERE record=:record"},
    {"rct",
     "SELECT record, rctprefix, rctsuffix, rctnextno, rctlpad FROM prefer "
     "ORDER BY record LIMIT 1",
     "UPDATE prefer SET rctnextno=:next WHERE record=:record"},
    {"cn",
     "SELECT record, cnprefix, cnsuffix, cnnextno, cnlpad FROM prefer "
     "ORDER BY record LIMIT 1",
     "UPDATE prefer SET cnnextno=:next WHERE record=:record"},
    {"dn",
     "SELECT record, dnprefix, dnsuffix, dnnextno, dnlpad FROM prefer "
     "ORDER BY record LIMIT 1",
     "UPDATE prefer SET dnnextno=:next WHERE record=:record"},
}};

const NumberKey& numberKey(const QString& key) {
    const auto* found =
        std::find_if(kNumberKeys.begin(), kNumberKeys.end(),
                     [&](const NumberKey& k) { return key == QLatin1String(k.key); });
    if (found == kNumberKeys.end()) {
        throw DbError(QStringLiteral("No document numbering for \"%1\"").arg(key));
    }
    return *found;
}

struct Counter {
    qint64 record = 0;
    QString prefix{};
    QString suffix{};
    qint64 next = 0;
    int pad = 0;
};

Counter readCounter(Database& db, const NumberKey& k) {
    Query row = db.query(QString::fromLatin1(k.select));
    if (!row.next())
        throw DbError(QStringLiteral("The preference row is missing"));
    return {row.integer(0), row.text(1), row.text(2), row.integer(3),
            static_cast<int>(row.integer(4))};
}

}  // namespace

QString nextDocumentNumber(Database& db, const QString& key) {
    const NumberKey& k = numberKey(key);
    Transaction tx(db);
    const Counter counter = readCounter(db, k);
    const qint64 n = std::max<qint64>(1, counter.next);
    db.execute(QString::fromLatin1(k.advance), {{":next", n + 1}, {":record", counter.record}});
    tx.commit();
    const QString digits = QString::number(n).rightJustified(std::max(counter.pad, 0), u'0');
    return counter.prefix.trimmed() + digits + counter.suffix;
}
