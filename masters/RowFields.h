#pragma once

#include "data/EditMode.h"
#include "data/Money.h"
#include "data/Query.h"
#include "data/SqlParams.h"
#include "data/TextUtil.h"
#include "masters/MasterMessages.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

class Database;

// What is wrong with one field of a record; `field` is the column name.
struct FieldProblem {
    QString field;
    QString message;
};

// How a form treats the text typed into a field.
enum FieldFlag : unsigned {
    kFreeField = 0,
    kRequiredField = 1u << 0,  // blank refused
    kUpperField = 1u << 1,     // typed in upper case
    kNotNegative = 1u << 2,    // below zero refused
    kSilentDefault = 1u << 3,  // blank or negative becomes the default, no message
    kMultiLine = 1u << 4,      // a memo: line breaks belong to the text
    kRateField = 1u << 5,      // an area or a rate, bounded by kRateLimit
};

template <typename Row>
using FieldMember = std::variant<QString Row::*, int Row::*, Money Row::*, bool Row::*>;

// One column of a master row as its form edits it.
template <typename Row>
struct RowField {
    const char* column;
    FieldMember<Row> member;
    unsigned flags = kFreeField;
    const char* blankText = nullptr;  // what a blank entry becomes
    int low = 0;                      // a spin field keeps typed numbers within low..high
    int high = 0;
};

// The width of a text column as the schema declares it, 0 for other columns.
int columnWidth(const QString& table, const QString& column);

// Typed numbers: trimmed, thousands commas removed; blank is 0, nullopt when
// unreadable. Whole numbers drop what follows a decimal point.
std::optional<qint64> readWholeNumber(const QString& text);
std::optional<Money> readAmount(const QString& text);
// "true"/"false", "1"/"0", "yes"/"no" in any case.
std::optional<bool> readFlag(const QString& text);

// Empty optional text is stored as NULL.
QVariant textValue(const QString& text);

// Whether the code is free in the table for a record being added or edited:
// in add mode no row may have it, otherwise only the record itself. `table`
// comes from the program, never from outside input.
bool codeIsFree(Database& db, const QString& table, const QString& code, EditMode mode,
                qint64 record);

// The code rule of every master form: blank, then taken by another row.
QString uniqueCodeProblem(Database& db, const QString& table, EditMode mode, const QString& code,
                          qint64 record, const QString& blankMessage = master_msg::kFieldBlank);

// A code that another row took after the form checked it (another
// workstation saving the same new code at the same moment): the store refuses
// it inside the transaction that writes the row.
class DuplicateCode : public std::runtime_error {
  public:
    DuplicateCode() : std::runtime_error(master_msg::kDuplicateCode.toStdString()) {}
};

// Called by a store inside the transaction that writes the row, so that the
// check and the write see the same table: throws DuplicateCode when the code
// is not free.
void claimCode(Database& db, const QString& table, const QString& code, EditMode mode,
               qint64 record);

QString quotedColumns(const QStringList& columns);
QString insertStatement(const QString& table, const QStringList& columns);
QString updateStatement(const QString& table, const QStringList& columns);

template <typename Row>
const RowField<Row>* findField(const std::vector<RowField<Row>>& fields, const QString& column) {
    for (const RowField<Row>& s : fields) {
        if (column == QLatin1String(s.column))
            return &s;
    }
    return nullptr;
}

template <typename Row>
const RowField<Row>& fieldOf(const std::vector<RowField<Row>>& fields, const QString& column) {
    if (const RowField<Row>* s = findField(fields, column))
        return *s;
    throw std::invalid_argument("unknown field " + column.toStdString());
}

template <typename Row>
QStringList columnsOf(const std::vector<RowField<Row>>& fields) {
    QStringList columns;
    for (const RowField<Row>& s : fields)
        columns << QLatin1String(s.column);
    return columns;
}

// A whole number beyond what the column holds, or empty.
QString wholeNumberRangeProblem(qint64 value);

// Puts the typed text into the row as the field does when it is left: upper
// case, blank and silent defaults, spin range. Text that is no readable value,
// holds control characters, is wider than the column once upper-cased or lies
// beyond the field's range is refused and leaves the row as it was; the
// value's own rules are checked by fieldValueProblem.
template <typename Row>
QString enterFieldText(Row& row, const RowField<Row>& def, const QString& typed, int width) {
    const QString blank = def.blankText ? QString::fromLatin1(def.blankText) : QString();
    const bool silent = def.flags & kSilentDefault;
    const bool isBlank = typed.trimmed().isEmpty();
    if (QString p = controlCharacterProblem(typed, def.flags & kMultiLine); !p.isEmpty())
        return p;
    if (auto text = std::get_if<QString Row::*>(&def.member)) {
        const QString value = def.flags & kUpperField ? typed.toUpper() : typed;
        if (QString p = widthProblem(value, width); !p.isEmpty())
            return p;
        row.*(*text) = isBlank && def.blankText ? blank : value;
        return {};
    }
    if (auto whole = std::get_if<int Row::*>(&def.member)) {
        std::optional<qint64> value = readWholeNumber(isBlank ? blank : typed);
        if (!value)
            return master_msg::kNotNumber;
        if (silent && *value < 0)
            value = readWholeNumber(blank).value_or(0);
        if (def.low < def.high)
            *value = std::clamp<qint64>(*value, def.low, def.high);
        if (QString p = wholeNumberRangeProblem(*value); !p.isEmpty())
            return p;
        row.*(*whole) = static_cast<int>(*value);
        return {};
    }
    if (auto amount = std::get_if<Money Row::*>(&def.member)) {
        std::optional<Money> value = readAmount(isBlank ? blank : typed);
        if (!value)
            return master_msg::kNotNumber;
        if (silent && *value < Money())
            value = readAmount(blank).value_or(Money());
        const Money limit = def.flags & kRateField ? kRateLimit : kAmountLimit;
        if (QString p = amountLimitProblem(*value, limit); !p.isEmpty())
            return p;
        row.*(*amount) = *value;
        return {};
    }
    const std::optional<bool> flag = readFlag(typed);
    if (!flag)
        return master_msg::kNotFlag;
    row.*std::get<bool Row::*>(def.member) = *flag;
    return {};
}

// A new row's text defaults as the form's fields show them: one wider than its
// column ("*Change Me*" in a code of 10) is cut to the column, as the edit cuts
// it, so that what is checked is what will be stored.
template <typename Row>
void fitDefaultsToWidths(Row& row, const std::vector<RowField<Row>>& fields, const QString& table) {
    for (const RowField<Row>& def : fields) {
        const int width = columnWidth(table, QLatin1String(def.column));
        if (auto text = std::get_if<QString Row::*>(&def.member); text && width > 0)
            row.*(*text) = leftCharacters(row.*(*text), width);
    }
}

// The value of the field as its edit shows it: amounts "#0.00", flags "true"/"false".
template <typename Row>
QString fieldText(const Row& row, const RowField<Row>& def) {
    return std::visit(
        [&](auto member) -> QString {
            using Value = std::remove_cvref_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<Value, QString>)
                return row.*member;
            if constexpr (std::is_same_v<Value, int>)
                return QString::number(row.*member);
            if constexpr (std::is_same_v<Value, Money>)
                return (row.*member).toEdit();
            if constexpr (std::is_same_v<Value, bool>)
                return row.*member ? QStringLiteral("true") : QStringLiteral("false");
        },
        def.member);
}

// The rules of the value now in the row: required and not negative.
template <typename Row>
QString fieldValueProblem(const Row& row, const RowField<Row>& def,
                          const QString& blankMessage = master_msg::kFieldBlank) {
    if (auto text = std::get_if<QString Row::*>(&def.member)) {
        if ((def.flags & kRequiredField) && (row.*(*text)).trimmed().isEmpty())
            return blankMessage;
    } else if (auto whole = std::get_if<int Row::*>(&def.member)) {
        if ((def.flags & kNotNegative) && row.*(*whole) < 0)
            return master_msg::kNegative;
    } else if (auto amount = std::get_if<Money Row::*>(&def.member)) {
        if ((def.flags & kNotNegative) && row.*(*amount) < Money())
            return master_msg::kNegative;
    }
    return {};
}

template <typename Row>
void readFields(const Query& q, const std::vector<RowField<Row>>& fields, Row& row) {
    for (const RowField<Row>& s : fields) {
        const QString column = QLatin1String(s.column);
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<Value, QString>)
                    row.*member = q.text(column);
                if constexpr (std::is_same_v<Value, int>)
                    row.*member = static_cast<int>(q.integer(column));
                if constexpr (std::is_same_v<Value, Money>)
                    row.*member = q.money(column);
                if constexpr (std::is_same_v<Value, bool>)
                    row.*member = q.boolean(column);
            },
            s.member);
    }
}

template <typename Row>
void bindFields(const Row& row, const std::vector<RowField<Row>>& fields, SqlParams& params) {
    for (const RowField<Row>& s : fields) {
        const QString name = QLatin1Char(':') + QLatin1String(s.column);
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(row.*member)>;
                if constexpr (std::is_same_v<Value, QString>)
                    params.emplace_back(name, textValue(row.*member));
                else if constexpr (std::is_same_v<Value, Money>)
                    params.emplace_back(name, QVariant::fromValue(row.*member));
                else
                    params.emplace_back(name, row.*member);
            },
            s.member);
    }
}
