#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The statements the program writes once for both engines, as the server
// reads them: named parameters become positional ones, and the few words
// the embedded store spells its own way are respelled.
namespace pg_dialect {

struct Statement {
    QByteArray text;
    std::vector<QString> names;  // the ":name" of $1, $2, ... in order
};

// Splits `sql` at each ";" outside quotes and comments and rewrites each
// statement: ":name" to "$n" (one number per name), the schema "main." to
// "public." and "temp." to "pg_temp.", total() to sum() (both read as zero
// when nothing is summed), the two-argument max() and min() to greatest()
// and least(), ifnull() to coalesce(), and LIKE to ILIKE, since the embedded
// store compares LIKE without regard to case.
std::vector<Statement> translate(const QString& sql);

// Whether `word` (lower case) is one of the text's words outside its quotes
// and comments.
bool hasWord(const QString& sql, const QByteArray& word);

}  // namespace pg_dialect
