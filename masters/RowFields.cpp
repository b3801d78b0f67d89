/*
 * Reads typed text into values, checks that a code is unique in its table and builds the SQL text
 * for writing a row. The readers return nullopt for text they cannot read, which enterFieldText
 * turns into a message. A code is checked through codeIsFree twice: by uniqueCodeProblem for the
 * form, then by claimCode within the transaction that writes the row.
 */
#include "masters/RowFields.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/EngineSql.h"
#include "data/NumberText.h"
#include "data/Schema.h"

#include <QLocale>

int columnWidth(const QString& table, const QString& column) {
    const TableDef* def = findTable(table);
    if (!def)
        return 0;
    // The string_view points into this array, so it has to stay alive through the lookup.
    const QByteArray name = column.toLatin1();
    const ColumnDef* c = def->column(std::string_view(name.constData(), size_t(name.size())));
    return c && c->type == ColumnType::Text ? c->width : 0;
}

std::optional<qint64> readWholeNumber(const QString& text) {
    QString whole = removeCommas(text.trimmed());
    // Integer fields ignore what follows a decimal point, as the edit does.
    const qsizetype point = whole.indexOf(QLatin1Char('.'));
    if (point >= 0)
        whole.truncate(point);
    // Reached by a blank, a lone minus sign and also ".5" or "-.5" once the fraction is cut.
    // "1,234.9" goes on as 1234, while "12a" ends as nullopt.
    if (whole.isEmpty() || whole == QLatin1String("-"))
        return 0;
    bool ok = false;
    const qint64 value = whole.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// 2147483648 gives "Field cannot be beyond 2,147,483,647"; a value below INT_MIN gets the same
// text.
QString wholeNumberRangeProblem(qint64 value) {
    if (value >= INT_MIN && value <= INT_MAX)
        return {};
    return QStringLiteral("Field cannot be beyond %1")
        .arg(QLocale(QLocale::English).toString(INT_MAX));
}

std::optional<Money> readAmount(const QString& text) {
    return Money::parse(text);
}

std::optional<bool> readFlag(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no"))
        return false;
    return std::nullopt;
}

QVariant textValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

bool codeIsFree(Database& db, const QString& table, const QString& code, EditMode mode,
                qint64 record) {
    Query q =
        db.query(QStringLiteral("SELECT record FROM %1 WHERE code=:code AND record>0").arg(table),
                 {{QStringLiteral(":code"), code}});
    if (!q.next())
        return true;
    if (mode == EditMode::Add)
        return false;
    const qint64 found = q.integer(0);
    // The one row found must be the record itself. Editing record 7, a hit on 7 alone is free, but
    // hits on 7 and 9 are not, in whichever order they come.
    return found == record && !q.next();
}

QString uniqueCodeProblem(Database& db, const QString& table, EditMode mode, const QString& code,
                          qint64 record, const QString& blankMessage) {
    if (code.trimmed().isEmpty())
        return blankMessage;
    return codeIsFree(db, table, code, mode, record) ? QString() : master_msg::kDuplicateCode;
}

void claimCode(Database& db, const QString& table, const QString& code, EditMode mode,
               qint64 record) {
    if (!db.inTransaction())
        throw DbError(
            QStringLiteral("A code is claimed only inside the transaction that stores it"));
    // The lock on table and code comes before the check; otherwise two workstations could both
    // find the same new code free and both write it.
    engine_sql::lockName(db, table + QLatin1Char(':') + code);
    if (!codeIsFree(db, table, code, mode, record))
        throw Refusal(master_msg::kDuplicateCode, QStringLiteral("code"),
                      Refusal::Reason::DuplicateCode);
}

QString quotedColumns(const QStringList& columns) {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// Placeholders are a colon plus the column name, the same names bindFields gives its parameters.
QString insertStatement(const QString& table, const QStringList& columns) {
    QStringList names;
    for (const QString& c : columns)
        names << QLatin1Char(':') + c;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, quotedColumns(columns), names.join(QStringLiteral(", ")));
}

// Columns code and name give SET "code"=:code, "name"=:name. The caller must bind :record as well,
// which bindFields adds only if it is among the fields.
QString updateStatement(const QString& table, const QStringList& columns) {
    QStringList sets;
    for (const QString& c : columns)
        sets << QStringLiteral("\"%1\"=:%1").arg(c);
    return QStringLiteral("UPDATE %1 SET %2 WHERE record=:record")
        .arg(table, sets.join(QStringLiteral(", ")));
}
