/*
 * Reads one libpq answer: hold() takes a result over, step() moves to a row and the typed getters
 * parse that row's text. They use row_ unchecked, so step() must have returned true first. The
 * result is freed by the next hold(), by clear() or by the destructor.
 */
#include "data/PgRows.h"

#include "data/IsoDate.h"

#include <libpq-fe.h>
#include <cstdlib>
#include <cstring>

namespace {

constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

}  // namespace

PgRows::~PgRows() {
    clear();
}

void PgRows::hold(PGresult* result) {
    clear();
    result_ = result;
    rows_ = PQntuples(result);
    row_ = -1;
}

void PgRows::clear() {
    // PQclear accepts null, which is what result_ holds before the first answer.
    PQclear(result_);
    result_ = nullptr;
    rows_ = 0;
}

int PgRows::columnCount() const {
    return PQnfields(result_);
}

const char* PgRows::columnName(int column) const {
    return PQfname(result_, column);
}

// The getters ask this first, because libpq gives an empty string for a null.
bool PgRows::isNull(int column) const {
    return PQgetisnull(result_, row_, column) != 0;
}

QString PgRows::text(int column) const {
    if (isNull(column))
        return {};
    return QString::fromUtf8(PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column));
}

qint64 PgRows::integer(int column) const {
    if (isNull(column))
        return 0;
    const char* p = PQgetvalue(result_, row_, column);
    if (*p == 't' || *p == 'f')
        return *p == 't' ? 1 : 0;
    char* end = nullptr;
    // Whole numbers stay exact in 64 bits; only when text remains, as in 12.75, does strtod take
    // over, and the cast gives 12.
    const long long whole = std::strtoll(p, &end, 10);
    // A fraction (an average, a numeric sum) reads as the embedded store
    // reads a real as an integer: cut towards zero.
    return *end == '\0' ? whole : static_cast<qint64>(std::strtod(p, nullptr));
}

double PgRows::real(int column) const {
    return isNull(column) ? 0.0 : std::strtod(PQgetvalue(result_, row_, column), nullptr);
}

QDate PgRows::date(int column) const {
    if (isNull(column))
        return {};
    return isoDateFromBytes(PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column));
}

QVariant PgRows::value(int column) const {
    if (isNull(column))
        return {};
    switch (PQftype(result_, column)) {
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
            return QVariant::fromValue<qint64>(integer(column));
        case kNumeric: {
            // A sum of int8 values arrives as numeric; without a point it is read as a whole
            // number, so 1200 gives a qint64 and 12.50 a double.
            const char* p = PQgetvalue(result_, row_, column);
            if (!std::strchr(p, '.'))
                return QVariant::fromValue<qint64>(integer(column));
            return real(column);
        }
        case kFloat4:
        case kFloat8:
            return real(column);
        case kBytea: {
            size_t length = 0;
            unsigned char* bytes = PQunescapeBytea(
                reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row_, column)), &length);
            // The bytes are copied before PQfreemem releases libpq's buffer.
            QByteArray copy(reinterpret_cast<const char*>(bytes), qsizetype(length));
            PQfreemem(bytes);
            return copy;
        }
        default:
            return text(column);
    }
}
