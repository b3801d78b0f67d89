/*
 * Checks and copies SQLite files through the library's C interface. The check opens the file on a
 * read-only connection of its own and stops at the first fault, which it returns as text. The copy
 * reads through the caller's open connection instead, and raises its failure as a DbError.
 */
#include "data/EmbeddedFiles.h"

#include "data/DbError.h"
#include "data/SqliteDatabase.h"

#include <sqlite3.h>
#include <QFile>

namespace embedded_files {

namespace {

QString quickCheckProblem(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    QString problem;
    // A sound database answers with the single row "ok". Otherwise the rows describe faults, and
    // the first is enough to refuse the file.
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK ||
        sqlite3_step(stmt) != SQLITE_ROW) {
        problem = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
               !result || qstrcmp(result, "ok") != 0) {
        problem = QString::fromUtf8(result ? result : "no result");
    }
    // The column text belongs to the statement, so it is copied into the result before this
    // releases it.
    sqlite3_finalize(stmt);
    return problem;
}

QString missingTable(sqlite3* db, const QStringList& tables) {
    for (const QString& table : tables) {
        const QByteArray name = table.toUtf8();
        // With no column named, SQLite only looks up whether the table exists.
        if (sqlite3_table_column_metadata(db, "main", name.constData(), nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr) != SQLITE_OK) {
            return QStringLiteral("it holds no table %1 of this program").arg(table);
        }
    }
    return {};
}

}  // namespace

QString problem(const QString& path, const QStringList& tables, bool quickCheck) {
    sqlite3* db = nullptr;
    QString found;
    // SQLite opens a file without reading it, so a file that is no database fails only at this
    // first query.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        found = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    }
    if (found.isEmpty() && quickCheck)
        found = quickCheckProblem(db);
    if (found.isEmpty())
        found = missingTable(db, tables);
    // A failed open can still leave a handle to release; closing a null one does nothing.
    sqlite3_close(db);
    return found;
}

void snapshot(SqliteDatabase& db, const char* schema, const QString& target) {
    sqlite3* copy = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(target).constData(), &copy,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString problem;
    if (opened != SQLITE_OK) {
        problem = QString::fromUtf8(copy ? sqlite3_errmsg(copy) : "out of memory");
    } else if (sqlite3_backup* b = sqlite3_backup_init(copy, "main", db.handle(), schema)) {
        // Minus one copies all remaining pages in a single step, whose success is SQLITE_DONE, not
        // SQLITE_OK.
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            problem = QString::fromUtf8(sqlite3_errstr(rc));
    } else {
        // A backup that cannot start leaves its error on the destination connection.
        problem = QString::fromUtf8(sqlite3_errmsg(copy));
    }
    sqlite3_close(copy);
    if (!problem.isEmpty()) {
        throw DbError(QStringLiteral("Cannot take a copy of the %1 database: %2")
                          .arg(QString::fromLatin1(schema), problem));
    }
}

}  // namespace embedded_files
