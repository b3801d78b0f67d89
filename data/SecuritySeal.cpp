/*
 * Makes and checks the hashes kept in the seal column of mnpsmain and mnmodcod. Sealing and
 * checking read a row through the same select(), flatten its columns with message() and hash that
 * text with seal(), so both sides must agree on columns, order and key. Sealing writes the result
 * back; checking compares it with the stored one. The key is state shared by the process: after
 * setKey() with a different key, rows sealed before no longer verify.
 */
#include "data/SecuritySeal.h"

#include "data/AppConfig.h"
#include "data/Database.h"

#include <sodium.h>
#include <stdexcept>

namespace security_seal {

namespace {

// These lists fix what is hashed and in which order. Adding, removing or moving a column makes
// stored seals stop matching until the rows are sealed again; tamperedUsers() and
// tamperedModules() also pick their label by position here.
const QString kUserColumns = QStringLiteral("record, name, password, access, override, grpname");
const QString kModuleColumns = QStringLiteral("module, modaccess");

void ensureSodium() {
    // sodium_init() gives 0 the first time and 1 when already initialised, so both count as ready.
    // A failure is remembered too, and later calls throw again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// Each value with its length, so no two different rows hash the same text.
QByteArray message(const char* table, const Query& q, int columns) {
    QByteArray m(table);
    for (int i = 0; i < columns; ++i) {
        // NULL gets a mark of its own, so it hashes differently from empty text, which becomes
        // |S0: below.
        if (q.isNull(i)) {
            m += "|N";
            continue;
        }
        const QByteArray v = q.text(i).toUtf8();
        // The length counts UTF-8 bytes: Ali becomes |S3:Ali, and a | or : inside a value cannot
        // pass for a separator.
        m += "|S" + QByteArray::number(v.size()) + ':' + v;
    }
    return m;
}

QString seal(const QByteArray& secret, const QByteArray& text) {
    ensureSodium();
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(text.constData()),
                       static_cast<unsigned long long>(text.size()),
                       reinterpret_cast<const unsigned char*>(secret.constData()),
                       static_cast<size_t>(secret.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

bool sameSeal(const QString& stored, const QString& expected) {
    const QByteArray a = stored.toLatin1();
    const QByteArray b = expected.toLatin1();
    // The sizes are compared first because sodium_memcmp() reads the same number of bytes from
    // both; a row with an empty seal fails here.
    return a.size() == b.size() &&
           sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

struct Table {
    const char* name;
    const QString& columns;
};

const Table kUsers{"mnpsmain", kUserColumns};
const Table kModules{"mnmodcod", kModuleColumns};

int columnCount(const Table& t) {
    return static_cast<int>(t.columns.count(QLatin1Char(',')) + 1);
}

QString select(const Table& t, const QString& where) {
    // seal and record follow the n hashed columns, at index n and n + 1: 6 and 7 for users, 2 and
    // 3 for modules.
    return QStringLiteral("SELECT %1, seal, record FROM %2 %3")
        .arg(t.columns, QLatin1String(t.name), where);
}

void sealWhere(Database& db, const Table& t, const QString& where, const SqlParams& params) {
    const QByteArray sealKey = key();
    const int n = columnCount(t);
    std::vector<std::pair<qint64, QString>> seals;
    Query q = db.query(select(t, where), params);
    while (q.next())
        seals.emplace_back(q.integer(n + 1), seal(sealKey, message(t.name, q, n)));
    // The updates wait until the select has been read to its end, so the table does not change
    // while its rows are still being fetched.
    for (const auto& [record, value] : seals) {
        db.execute(QStringLiteral("UPDATE %1 SET seal=:seal WHERE record=:record")
                       .arg(QLatin1String(t.name)),
                   {{":seal", value}, {":record", record}});
    }
}

// The rows that do not verify, each named by its column `labelColumn`.
QStringList unsound(Database& db, const Table& t, int labelColumn) {
    const QByteArray sealKey = key();
    const int n = columnCount(t);
    QStringList found;
    Query q = db.query(select(t, QStringLiteral("ORDER BY record")));
    while (q.next()) {
        if (!sameSeal(q.text(n), seal(sealKey, message(t.name, q, n)))) {
            const QString name = q.text(labelColumn).trimmed();
            if (!found.contains(name))
                found << name;
        }
    }
    return found;
}

bool rowSound(Database& db, const Table& t, qint64 record) {
    const int n = columnCount(t);
    Query q = db.query(select(t, QStringLiteral("WHERE record=:record")), {{":record", record}});
    // A record that does not exist counts as unsound, like one whose seal differs.
    return q.next() && sameSeal(q.text(n), seal(key(), message(t.name, q, n)));
}

}  // namespace

QByteArray keyFor(const QString& tablePassword) {
    ensureSodium();
    const QByteArray context("quill security rows");
    const QByteArray secret = tablePassword.toUtf8();
    QByteArray derived(crypto_generichash_KEYBYTES, Qt::Uninitialized);
    // The password is the hashed message and the context its key; the derived key has the same
    // length whatever the password's.
    crypto_generichash(reinterpret_cast<unsigned char*>(derived.data()),
                       static_cast<size_t>(derived.size()),
                       reinterpret_cast<const unsigned char*>(secret.constData()),
                       static_cast<unsigned long long>(secret.size()),
                       reinterpret_cast<const unsigned char*>(context.constData()),
                       static_cast<size_t>(context.size()));
    return derived;
}

namespace {

QByteArray& currentKey() {
    // Built on first use, from the table password a default AppConfig holds; the reference
    // returned lets setKey() replace it.
    static QByteArray current = keyFor(AppConfig{}.tablePassword);
    return current;
}

}  // namespace

void setKey(const QByteArray& value) {
    currentKey() = value;
}

QByteArray key() {
    return currentKey();
}

void sealUser(Database& db, qint64 record) {
    sealWhere(db, kUsers, QStringLiteral("WHERE record=:record"), {{":record", record}});
}

void sealModule(Database& db, qint64 record) {
    sealWhere(db, kModules, QStringLiteral("WHERE record=:record"), {{":record", record}});
}

void sealModulesFrom(Database& db, qint64 firstRecord) {
    sealWhere(db, kModules, QStringLiteral("WHERE record>=:first"), {{":first", firstRecord}});
}

void sealAll(Database& db) {
    sealAllUsers(db);
    sealAllModules(db);
}

void sealAllUsers(Database& db) {
    sealWhere(db, kUsers, QString(), {});
}

void sealAllModules(Database& db) {
    sealWhere(db, kModules, QString(), {});
}

bool userSound(Database& db, qint64 record) {
    return rowSound(db, kUsers, record);
}

bool moduleSound(Database& db, qint64 record) {
    return rowSound(db, kModules, record);
}

QStringList tamperedUsers(Database& db) {
    return unsound(db, kUsers, 1);
}

QStringList tamperedModules(Database& db) {
    return unsound(db, kModules, 0);
}

QStringList tamperReport(Database& db) {
    QStringList report;
    for (const QString& user : tamperedUsers(db)) {
        // Users get a message each, with .arg() filling both %1 places; the modules share one
        // message, their codes joined by commas.
        report << QStringLiteral(
                      "The record of user %1 was changed outside the program; %1 "
                      "cannot log in until the users' maintenance saves it again")
                      .arg(user);
    }
    if (const QStringList modules = tamperedModules(db); !modules.isEmpty()) {
        report << QStringLiteral(
                      "The access levels of module(s) %1 were changed outside the "
                      "program; they count at level 0 until set again")
                      .arg(modules.join(QStringLiteral(", ")));
    }
    return report;
}

}  // namespace security_seal
