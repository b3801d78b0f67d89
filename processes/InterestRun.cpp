#include "processes/InterestRun.h"

#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/EngineSql.h"
#include "data/PreferencesStore.h"
#include "data/Refusal.h"
#include "debtors/DocumentStore.h"
#include "processes/RunTransaction.h"

#include <bit>
#include <map>
#include <optional>

namespace {

// The debtors charged, in record order, with the settings of each and of its client.
const QString kDebtors = QStringLiteral(
    "SELECT b.record, b.code, b.usetnint, b.daysb4int, b.intpyear, b.whenint, b.minint4dn, "
    "b.gracedays, c.daysb4int, c.intpyear, c.whenint, c.minint4dn, c.gracedays "
    "FROM ardata b LEFT JOIN client c ON c.record=b.clrecno "
    "WHERE b.stopint=0 AND b.code BETWEEN :d1 AND :d2 AND c.code BETWEEN :c1 AND :c2 "
    "ORDER BY b.record");

enum DebtorColumn { Record, Code, OwnSettings, FirstDebtorSetting };
constexpr int kFirstClientSetting = FirstDebtorSetting + 5;

// One debtor's ledger in group order. Receipts and notes carrying a bill's
// number in ref2 fall into that bill's group; within a group the bill comes
// first, then credit notes, then the rest. A receipt or credit note whose bill
// is no longer in the debtor's ledger was folded into an opening balance by
// bringing balances forward: it settles the latest opening balance dated on or
// before it. Read for a span of debtors at a time, only a span's rows are ever
// sorted or held, and a server is asked once per span, not per debtor.
const QString kLedgerRowsPattern = QStringLiteral(
    "SELECT a.arprecno, CASE WHEN a.trantype IN ('BL','DROB') THEN a.ref "
    "WHEN a.trantype IN ('RT','CN') AND NOT EXISTS (SELECT 1 FROM arledger x WHERE "
    "x.arprecno=a.arprecno AND x.ref=a.ref2 AND x.trantype IN ('BL','DN','DROB')) THEN "
    "coalesce((SELECT x.ref FROM arledger x WHERE x.arprecno=a.arprecno AND "
    "x.trantype || ''='DROB' AND x.date<=a.date ORDER BY x.date DESC, x.record DESC LIMIT 1), "
    "nullif(a.ref2,''), a.ref) "
    "ELSE coalesce(nullif(a.ref2,''), a.ref) END AS procref, "
    "%1, a.amt, a.trantype, "
    "CASE a.trantype WHEN 'BL' THEN 'A' WHEN 'CN' THEN 'B' ELSE 'C' END AS sortorder "
    "FROM arledger a WHERE a.arprecno BETWEEN :first AND :last AND a.date<=:to "
    "ORDER BY a.arprecno, procref, sortorder, a.record");

// The embedded store answers in-process: one debtor at a time costs it
// nothing and sorts the least. A server is asked for a span at a time, and
// wide ones: it checks the settling documents against the whole ledger once
// per question.
std::size_t debtorsPerRead(const Database& db) {
    return db.engine() == Database::Engine::Embedded ? 1 : 2048;
}

const QString& ledgerRows(const Database& db) {
    return engine_sql::perEngine(db, [](Database::Engine engine) {
        return kLedgerRowsPattern.arg(engine_sql::dayNumber(engine, QStringLiteral("a.date")));
    });
}

enum LedgerColumn { Debtor, ProcRef, Date, Amount, TranType };

// The date as a day number, which is cheaper to read than to parse its text.
QDate dayAt(const Query& q, int column) {
    return q.isNull(column) ? QDate() : QDate::fromJulianDay(q.integer(column));
}

InterestSettings settingsAt(const Query& q, int first) {
    return {static_cast<int>(q.integer(first)), q.money(first + 1),
            static_cast<int>(q.integer(first + 2)), q.money(first + 3),
            static_cast<int>(q.integer(first + 4))};
}

SqlParams rangeParams(const InterestRunOptions& o) {
    return {{":d1", rangeStart(o.debtorFrom)},
            {":d2", rangeEnd(o.debtorTo)},
            {":c1", rangeStart(o.clientFrom)},
            {":c2", rangeEnd(o.clientTo)}};
}

}  // namespace

InterestRun::InterestRun(Database& db, RunFeedback feedback)
    : db_(db), feedback_(std::move(feedback)) {}

InterestRunResult InterestRun::run(const InterestRunOptions& options) {
    if (!options.windowStart.isValid() || !options.windowEnd.isValid())
        throw Refusal(QStringLiteral("The interest window needs a starting and an ending date"));
    if (const QString problem =
            interestWindowProblem(options.windowStart, options.windowEnd, WindowField::Start);
        !problem.isEmpty()) {
        throw Refusal(problem);
    }
    RunStep step(QStringLiteral("Compute Interest Charges"));
    feedback_.setStatus(QStringLiteral("Preparing data..."));
    const int created = runAsOneTransaction(db_, step, [&] {
        interestAccount_ =
            std::max<qint64>(0, PreferencesStore(db_).loadDefaultAccount(DefaultAccount::Interest));
        if (options.clearUnassignedFirst) {
            step.enter(QStringLiteral("Removing unassigned debit notes"));
            feedback_.setStatus(QStringLiteral("Removing unassigned debit notes..."));
            deleteUnassignedDocuments(db_, DocumentKind::InterestCharge);
        }
        step.enter(QStringLiteral("Extracting ledger data"));
        return computeCharges(options);
    });
    feedback_.setPercent(100);
    feedback_.setStatus(QStringLiteral("Completed"));
    return {created, QStringLiteral("Interest charges computed successfully. %1 created.")
                         .arg(countedNoun(created, QStringLiteral("interest debit note")))};
}

// One pass over the debtors, each one's ledger in group order; only a span
// of debtors and the current group are held.
int InterestRun::computeCharges(const InterestRunOptions& options) {
    feedback_.setStatus(QStringLiteral("Extracting ledger data..."));
    ProgressCounter progress(
        feedback_, db_.scalar(QStringLiteral("SELECT count(*) FROM ardata")).toLongLong());
    const int daysInYear = ::daysInYear(options.windowStart);
    int created = 0;
    const std::size_t perRead = debtorsPerRead(db_);
    std::vector<ChargedDebtor> span;
    Query debtors = db_.query(kDebtors, rangeParams(options));
    while (debtors.next()) {
        span.push_back({debtors.integer(Record), debtors.text(Code),
                        settingsAt(debtors, debtors.boolean(OwnSettings) ? FirstDebtorSetting
                                                                         : kFirstClientSetting)});
        if (span.size() == perRead) {
            created += chargeDebtors(span, options, daysInYear, progress);
            span.clear();
        }
    }
    if (!span.empty())
        created += chargeDebtors(span, options, daysInYear, progress);
    return created;
}

// The debtors of a span in record order, their ledgers read together; rows of
// debtors between them that the run leaves out are passed over.
int InterestRun::chargeDebtors(const std::vector<ChargedDebtor>& span,
                               const InterestRunOptions& options, int daysInYear,
                               ProgressCounter& progress) {
    std::vector<Note> notes;
    {
        Query q = db_.query(ledgerRows(db_), {{":first", span.front().record},
                                              {":last", span.back().record},
                                              {":to", options.windowEnd}});
        bool haveRow = q.next();
        for (const ChargedDebtor& debtor : span) {
            if (feedback_.status)
                feedback_.setStatus(QStringLiteral("Processing data for %1...").arg(debtor.code));
            progress.step();
            while (haveRow && q.integer(Debtor) < debtor.record)
                haveRow = q.next();
            if (std::optional<Note> note = chargeDebtor(debtor, options, daysInYear, q, haveRow))
                notes.push_back(std::move(*note));
        }
    }
    writeNotes(notes, options.programDate);
    return static_cast<int>(notes.size());
}

// The debtor's interest note, when it gets one. Reads the debtor's rows from
// `q` and leaves it on the first row after them.
std::optional<InterestRun::Note> InterestRun::chargeDebtor(const ChargedDebtor& debtor,
                                                           const InterestRunOptions& options,
                                                           int daysInYear, Query& q,
                                                           bool& haveRow) {
    const InterestSettings& settings = debtor.settings;
    Note note{debtor.record, {}, {}};
    std::optional<BillGroupInterest> group;
    QString groupRef;
    auto closeGroup = [&] {
        if (!group)
            return;
        const Money interest = group->interest();
        if (interest > Money() && interest >= settings.minimum) {
            note.lines.push_back({.desc = groupRef,
                                  .amount = interest,
                                  .acrecno = interestAccount_,
                                  .outstanding = group->outstanding(),
                                  .from = group->start(),
                                  .to = options.windowEnd,
                                  .terms = settings.daysBefore,
                                  .rate = settings.ratePercent});
            note.total += interest;
        }
        group.reset();
    };
    for (; haveRow && q.integer(Debtor) == debtor.record; haveRow = q.next()) {
        const QString ref = q.text(ProcRef);
        if (group && ref != groupRef)
            closeGroup();
        if (!group) {
            group.emplace(settings, options.windowStart, options.windowEnd, daysInYear);
            groupRef = ref;
        }
        group->add({q.text(TranType), dayAt(q, Date), q.money(Amount)});
    }
    closeGroup();
    if (note.lines.empty())
        return std::nullopt;
    return note;
}

// Each note is written with its total once its lines are known, then its
// lines. Several notes go in one statement, which tells each note's record
// by its debtor (a debtor gets one note a run); the parts are powers of two,
// so that a run prepares a few texts, not one per count of notes.
void InterestRun::writeNotes(const std::vector<Note>& notes, QDate date) {
    const QString columns =
        QStringLiteral("INSERT INTO dn (arprecno, ref, ref2, date, amt, \"int\") VALUES ");
    for (std::size_t at = 0; at < notes.size();) {
        const std::size_t count = std::bit_floor(notes.size() - at);
        std::map<qint64, qint64> recordOf;
        if (count == 1) {
            recordOf[notes[at].debtor] =
                db_.insertRecord(columns + QStringLiteral("(:debtor, '?', NULL, :date, :amt, 1)"),
                                 {{":debtor", notes[at].debtor},
                                  {":date", date},
                                  {":amt", QVariant::fromValue(notes[at].total)}});
        } else {
            QStringList rows;
            SqlParams params{{QStringLiteral(":date"), date}};
            for (std::size_t i = 0; i < count; ++i) {
                rows << QStringLiteral("(:debtor%1, '?', NULL, :date, :amt%1, 1)").arg(i);
                params.push_back({QStringLiteral(":debtor%1").arg(i), notes[at + i].debtor});
                params.push_back(
                    {QStringLiteral(":amt%1").arg(i), QVariant::fromValue(notes[at + i].total)});
            }
            Query q = db_.query(columns + rows.join(QStringLiteral(", ")) +
                                    QStringLiteral(" RETURNING record, arprecno"),
                                params);
            while (q.next())
                recordOf[q.integer(1)] = q.integer(0);
        }
        for (std::size_t i = at; i < at + count; ++i) {
            for (const InterestLine& line : notes[i].lines)
                insertInterestLine(db_, recordOf.at(notes[i].debtor), line);
        }
        at += count;
    }
}
