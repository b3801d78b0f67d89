/*
 * Checks a debtor document's fields, both singly as they are typed and together through
 * documentProblem. A check returns the text of the problem, or an empty one when it passes, and
 * documentProblem stops at the first, working from the debtor through the header and the lines to
 * the difference. The stored debtor goes through the same codeCheck as a typed code, so both are
 * judged by the same rules. The queries here only read, and the new-line functions supply the
 * values an added line starts with.
 */
#include "debtors/DocumentRules.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"
#include "masters/RowFields.h"

#include <cmath>

namespace {

struct Debtor {
    qint64 record = -1;
    QString name{};
    bool stopBills = false;
    bool stopInterest = false;
};

// Codes are not assumed unique: of several debtors with one code, the lowest record is taken.
// debtorProblem must choose the same way.
std::optional<Debtor> findDebtor(Database& db, const QString& code) {
    Query q = db.query(QStringLiteral("SELECT record, name, stopbill, stopint FROM ardata "
                                      "WHERE code=:code ORDER BY record LIMIT 1"),
                       {{":code", code}});
    if (!q.next())
        return std::nullopt;
    return Debtor{q.integer(0), q.text(1), q.boolean(2), q.boolean(3)};
}

// Kinds that can answer true here need a stopMessage in the kinds table, because codeCheck turns
// it into the problem text; the other kinds hold nullptr there.
bool stopped(const Debtor& debtor, DocumentKind kind) {
    if (kind == DocumentKind::Bill)
        return debtor.stopBills;
    if (kind == DocumentKind::InterestCharge)
        return debtor.stopInterest;
    return false;
}

QString accountRecordProblem(Database& db, qint64 record) {
    Query q = db.query(QStringLiteral("SELECT actype FROM account WHERE record=:record"),
                       {{":record", record}});
    if (!q.next())
        return message::kInvalidCode;
    return isControlAccountType(q.text(0)) ? message::kControlAccount : QString();
}

bool billItemExists(Database& db, qint64 record) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM billitem WHERE record=:record"),
                {{":record", record}})
        .isValid();
}

// An empty problem stays empty and gets no name in front, so a caller can end with field(...) and
// still report success.
QString field(const char* name, const QString& problem) {
    return problem.isEmpty() ? problem : QString::fromLatin1(name) + QStringLiteral(": ") + problem;
}

QString textProblem(const QString& table, const char* column, const QString& text,
                    bool multiLine = false) {
    return typedTextProblem(text, columnWidth(table, QLatin1String(column)), multiLine);
}

QString headerTextsProblem(const DebtorDocument& d) {
    const QString table = headerTable(d.kind);
    if (QString p = textProblem(table, "ref", d.header.number); !p.isEmpty())
        return field("number", p);
    if (QString p = textProblem(table, "ref2", d.header.ref2); !p.isEmpty())
        return field("reference", p);
    if (QString p = textProblem(table, "chqno", d.header.chqno); !p.isEmpty())
        return field("cheque", p);
    return field("remarks", controlCharacterProblem(d.header.remarks, true));
}

QString lineTextProblem(DocumentKind kind, const ChargeLine& line) {
    return field("description", textProblem(lineTable(kind), "desc", line.desc));
}

QString lineTextProblem(DocumentKind kind, const SettlementLine& line) {
    return field("bill", textProblem(lineTable(kind), "ref", line.ref));
}

QString lineTextProblem(DocumentKind kind, const InterestLine& line) {
    return field("description", textProblem(lineTable(kind), "desc", line.desc));
}

// Called for counted lines only, so bitemrecno is above zero; the query still has to show that the
// item exists.
QString lineProblem(Database& db, const ChargeLine& line) {
    if (!billItemExists(db, line.bitemrecno))
        return field("bill item", message::kInvalidCode);
    if (line.desc.trimmed().isEmpty())
        return field("description", message::kBlank);
    if (QString p = lineAmountProblem(line.amount); !p.isEmpty())
        return field("amount", p);
    return field("account", accountRecordProblem(db, line.acrecno));
}

// The bill number is not judged here: settledReferencesProblem does that with the debtor, after
// the other line checks have passed.
QString lineProblem(Database& db, const SettlementLine& line) {
    if (QString p = lineAmountProblem(line.amount); !p.isEmpty())
        return field("amount", p);
    return field("account", accountRecordProblem(db, line.acrecno));
}

QString lineProblem(Database& db, const InterestLine& line) {
    if (line.desc.trimmed().isEmpty())
        return field("description", message::kBlank);
    if (QString p = lineAmountProblem(line.amount); !p.isEmpty())
        return field("amount", p);
    if (QString p = accountRecordProblem(db, line.acrecno); !p.isEmpty())
        return field("account", p);
    if (QString p = notNegativeProblem(line.outstanding.cents()); !p.isEmpty())
        return field("outstanding", p);
    if (!line.from.isValid())
        return field("from", message::kDateBlank);
    if (!line.to.isValid())
        return field("to", message::kDateBlank);
    // Equal dates pass, so a charge for a single day can be entered. Both dates must be valid
    // before they are compared.
    if (line.to < line.from)
        return field("from", message::kFromAfterTo);
    if (QString p = amountLimitProblem(line.outstanding); !p.isEmpty())
        return field("outstanding", p);
    if (QString p = notNegativeProblem(line.terms); !p.isEmpty())
        return field("days", p);
    if (QString p = notNegativeProblem(line.rate.cents()); !p.isEmpty())
        return field("rate", p);
    return field("rate", amountLimitProblem(line.rate, kRateLimit));
}

QString settledReferencesProblem(Database& db, const DebtorDocument& d) {
    for (std::size_t i = 0; i < d.settlements.size(); ++i) {
        const SettlementLine& line = d.settlements[i];
        if (!lineCounts(line))
            continue;
        if (QString p = settledReferenceProblem(db, d.header.debtor, line.ref); !p.isEmpty())
            return QStringLiteral("line %1 %2").arg(i + 1).arg(field("bill number", p));
    }
    return {};
}

// A bill or debit note whose number receipts or credit notes name as the bill
// they settle: a new number would leave those settlements on the old one.
bool settledUnderNumber(Database& db, DocumentKind kind, qint64 record, const QString& number) {
    // Settlement documents are left out since their numbers are not what a settlement line names,
    // and a record of 0 has no stored number yet.
    if (record <= 0 || lineFamily(kind) == LineFamily::Settlement)
        return false;
    const QString stored =
        db.scalar(QStringLiteral("SELECT ref FROM %1 WHERE record=:record").arg(headerTable(kind)),
                  {{":record", record}})
            .toString();
    // A blank or "?" number names no document, and one that stays the same moves nothing: stored
    // "B10" against typed "B10 " is unchanged.
    if (stored.trimmed().isEmpty() || stored == QLatin1String("?") || stored == number.trimmed())
        return false;
    return db
        .scalar(QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM rctdet WHERE ref=:ref) "
                               "OR EXISTS (SELECT 1 FROM cndet WHERE ref=:ref)"),
                {{":ref", stored}})
        .isValid();
}

template <class Line>
QString linesProblem(Database& db, DocumentKind kind, const std::vector<Line>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QString p = lineTextProblem(kind, lines[i]);
        // Texts are checked on every line, even one that does not count; amounts, accounts and
        // items matter only where the line enters the total.
        if (p.isEmpty() && lineCounts(lines[i]))
            p = lineProblem(db, lines[i]);
        if (!p.isEmpty())
            return QStringLiteral("line %1 %2").arg(i + 1).arg(p);
    }
    return {};
}

CodeCheck codeCheck(const QString& code, const std::optional<Debtor>& first, DocumentKind kind,
                    bool adding) {
    if (code.trimmed().isEmpty())
        return {.problem = message::kBlank};
    if (!first)
        return {.problem = message::kInvalidCode};
    CodeCheck check{.record = first->record, .name = first->name};
    // Stop flags refuse new documents only, so one entered before the flag was set can still be
    // changed. Record and name stay filled beside the problem.
    if (adding && stopped(*first, kind))
        check.problem = QString::fromLatin1(kindInfo(kind).stopMessage);
    return check;
}

// The document's debtor checked as if its code were typed again, in one
// look-up: the code and the first debtor holding it.
QString debtorProblem(Database& db, const DebtorDocument& d, bool adding) {
    // Joins the document's debtor to the lowest record with the same code: if records 3 and 7 both
    // hold "A1", a document of 7 is checked with the stop flags of 3, just as typing "A1" would
    // do.
    Query q = db.query(
        QStringLiteral("SELECT o.code, f.record, f.name, f.stopbill, f.stopint FROM ardata o "
                       "LEFT JOIN ardata f ON f.record=(SELECT min(record) FROM ardata "
                       "WHERE code=o.code) WHERE o.record=:record"),
        {{":record", d.header.debtor}});
    if (!q.next())
        return message::kInvalidCode;
    std::optional<Debtor> first;
    if (!q.isNull(1))
        first = Debtor{q.integer(1), q.text(2), q.boolean(3), q.boolean(4)};
    return codeCheck(q.text(0), first, d.kind, adding).problem;
}

}  // namespace

bool isUnassigned(Database& db, DocumentKind kind, qint64 record) {
    return record > 0 &&
           db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE record=:record AND ref='?'")
                         .arg(headerTable(kind)),
                     {{":record", record}})
               .isValid();
}

CodeCheck checkDebtorCode(Database& db, DocumentKind kind, bool adding, const QString& code) {
    // A blank code is refused without a look-up.
    const std::optional<Debtor> first =
        code.trimmed().isEmpty() ? std::nullopt : findDebtor(db, code);
    return codeCheck(code, first, kind, adding);
}

// A blank number is allowed while adding, since it is drawn on save. Uniqueness is per header
// table, so a debit note and an interest charge cannot share a number, while a bill and a receipt
// can.
QString numberProblem(Database& db, DocumentKind kind, bool adding, const QString& number,
                      qint64 record) {
    if (number.trimmed().isEmpty())
        return adding ? QString() : message::kBlank;
    // "?" marks the documents a run made and no number was given yet: such a
    // document keeps it while it is changed, no other may take it.
    if (number.trimmed() == QLatin1String("?"))
        return isUnassigned(db, kind, record) ? QString() : message::kReservedNumber;
    // Leaving out the document's own record lets it keep its number when changed; record 0 of a
    // new document leaves out none.
    const QVariant other =
        db.scalar(QStringLiteral("SELECT record FROM %1 WHERE ref=:ref AND record<>:record LIMIT 1")
                      .arg(headerTable(kind)),
                  {{":ref", number}, {":record", record}});
    if (other.isValid())
        return message::kDuplicate;
    return !adding && settledUnderNumber(db, kind, record, number) ? message::kSettledNumber
                                                                   : QString();
}

QDate documentDate(const QDate& typed, const QDate& programDate) {
    return typed.isValid() ? typed : programDate;
}

// Blank and unreadable are told apart: blank stands for the program date, which is still checked,
// while unreadable text is refused.
QString typedDocumentDateProblem(Database& db, const QString& typed, const QDate& programDate) {
    const EnteredDate entered = enteredDate(typed);
    if (entered.blank)
        return dateProblem(db, programDate);
    if (!entered.date.isValid())
        return message::kDateInvalid;
    return dateProblem(db, entered.date);
}

QString settledReferenceProblem(Database& db, qint64 debtor, const QString& ref) {
    // "?" marks documents without a number yet: it names none of them.
    if (ref.trimmed().isEmpty() || ref == QLatin1String("?"))
        return {};
    // The three columns ask whether the number is this debtor's own bill or debit note, whether it
    // is a receipt or credit note, and whether it is anybody's bill or debit note. They are tried
    // in that order, so an own bill wins over a receipt of the same number.
    Query q = db.query(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM bill WHERE ref=:ref AND arprecno=:debtor) OR "
                       "EXISTS (SELECT 1 FROM dn WHERE ref=:ref AND arprecno=:debtor), "
                       "EXISTS (SELECT 1 FROM rct WHERE ref=:ref) OR EXISTS (SELECT 1 FROM cn "
                       "WHERE ref=:ref), "
                       "EXISTS (SELECT 1 FROM bill WHERE ref=:ref) OR EXISTS (SELECT 1 FROM dn "
                       "WHERE ref=:ref)"),
        {{":ref", ref}, {":debtor", debtor}});
    if (!q.next() || q.boolean(0))
        return {};
    if (q.boolean(1))
        return message::kSettlesSettlement.arg(ref);
    // A number found nowhere is accepted; one found only under another debtor is refused.
    return q.boolean(2) ? message::kOtherDebtors.arg(ref) : QString();
}

// Only a missing entry becomes 1.00. A typed 0 stays 0 and is refused by controlAmountProblem.
Money controlAmount(const std::optional<Money>& typed) {
    return typed.value_or(Money::fromCents(100));
}

QString controlAmountProblem(Money amount) {
    return amount > Money() ? amountLimitProblem(amount) : message::kControlAmount;
}

CodeCheck checkBillItemCode(Database& db, const QString& code) {
    if (code.trimmed().isEmpty())
        return {.problem = message::kBlank};
    // The typed code is upper-cased first, so "ab1" finds "AB1"; debtor codes are looked up as
    // typed.
    Query q = db.query(QStringLiteral("SELECT record, name FROM billitem WHERE code=:code "
                                      "ORDER BY record LIMIT 1"),
                       {{":code", code.toUpper()}});
    if (!q.next())
        return {.name = QStringLiteral("Invalid code"), .problem = message::kInvalidCode};
    return {.record = q.integer(0), .name = q.text(1)};
}

Money lineAmount(const std::optional<Money>& typed) {
    return typed.value_or(Money::fromCents(100));
}

QString lineAmountProblem(Money amount) {
    return amount > Money() ? amountLimitProblem(amount) : message::kLineAmount;
}

QString notNegativeProblem(qint64 value) {
    return value < 0 ? message::kNegative : QString();
}

// bitemrecno stays 0, so the line does not count until a bill item is chosen.
ChargeLine newChargeLine() {
    return {.desc = QStringLiteral("*Change Me*"), .amount = Money::fromCents(100)};
}

// Here the placeholder is a non-blank ref, so the new line counts at once with its 1.00.
SettlementLine newSettlementLine() {
    return {.ref = QStringLiteral("*Change Me*"), .amount = Money::fromCents(100)};
}

InterestLine newInterestLine(const QDate& programDate) {
    return {.desc = QStringLiteral("*Change Me*"),
            .amount = Money::fromCents(100),
            .from = programDate,
            .to = programDate};
}

bool itemNameFillsDescription(DocumentKind kind, bool addingLine) {
    return addingLine && kind == DocumentKind::Bill;
}

// Only the field just left can get a mark. With from on the 10th and to on the 5th of a month,
// leaving to marks to, and leaving from marks from. If the other date is still blank, the order is
// not checked.
InterestDateMarks checkInterestDates(const QDate& from, const QDate& to, bool leftFrom) {
    InterestDateMarks marks;
    QString& left = leftFrom ? marks.from : marks.to;
    if (!(leftFrom ? from : to).isValid()) {
        left = message::kDateBlank;
        return marks;
    }
    if (from.isValid() && to.isValid() && to < from)
        left = leftFrom ? message::kFromAfterTo : message::kToBeforeFrom;
    return marks;
}

QString documentProblem(Database& db, const DebtorDocument& d, const QDate& programDate) {
    const bool adding = d.header.record == 0;
    if (QString p = debtorProblem(db, d, adding); !p.isEmpty())
        return field("debtor", p);
    if (QString p = headerTextsProblem(d); !p.isEmpty())
        return p;
    if (QString p = numberProblem(db, d.kind, adding, d.header.number, d.header.record);
        !p.isEmpty())
        return field("number", p);
    if (QString p = dateProblem(db, documentDate(d.header.date, programDate)); !p.isEmpty())
        return field("date", p);
    if (QString p = controlAmountProblem(d.header.amount); !p.isEmpty())
        return field("amount", p);
    QString lines;
    switch (lineFamily(d.kind)) {
        case LineFamily::Charge:
            lines = linesProblem(db, d.kind, d.charges);
            break;
        case LineFamily::Settlement:
            lines = linesProblem(db, d.kind, d.settlements);
            break;
        case LineFamily::Interest:
            lines = linesProblem(db, d.kind, d.interest);
            break;
    }
    if (!lines.isEmpty())
        return lines;
    if (QString p = settledReferencesProblem(db, d); !p.isEmpty())
        return p;
    // Comes last, once each counted line amount is known to be above zero: lines of 150.00 against
    // a control amount of 100.00 give a difference of 50.00.
    const Money difference = documentDifference(d);
    if (!difference.isZero())
        return QStringLiteral("Difference: ") + difference.toDisplay();
    return {};
}
