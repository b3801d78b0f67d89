/*
 * Writes the debtors', clients' and accounts ledgers as one plain-text double-entry journal. Each
 * ledger is a LedgerStream sorted by the same key, and writePass merges the three: it takes the
 * lowest key, writes a heading, then drains the rows with that key from each stream and checks
 * that they sum to zero. Opening balances go through a first pass and documents through a second,
 * all inside one transaction. JournalWriter buffers the text and counts what was written, and
 * exportJournal puts the result in place only when all of it succeeded.
 */
#include "reports/JournalExport.h"

#include "data/Database.h"
#include "data/LedgerEntries.h"
#include "data/OpeningBalancePosting.h"
#include "data/Refusal.h"
#include "data/Transaction.h"

#include <QIODevice>
#include <QSaveFile>
#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Opening balances of one kind are a single list whose offsetting entry is one
// total, so each kind is one transaction whose postings keep their own dates;
// everything else is grouped by its document.
enum class Pass { OpeningBalances, Documents };

// One ledger row as a posting, with what the transaction's heading needs.
struct LedgerRow {
    QDate date{};
    QString type{};
    qint64 tranrecno = 0;
    QString ref{};
    QString account{};
    Money amount{};
    QString party{};
    QString desc{};
};

// Orders rows as the selects do: opening balances by kind, everything else by
// date, kind and source record.
int compareKeys(const LedgerRow& a, const LedgerRow& b, Pass pass) {
    // This order must agree with the ORDER BY in ledgerSql, because the merge looks only at the
    // head of each stream. A row out of order would split a transaction into parts that do not
    // balance. Opening balances compare by type alone, so a whole kind counts as equal whatever
    // its dates.
    if (pass == Pass::Documents && a.date != b.date)
        return a.date < b.date ? -1 : 1;
    if (const int byType = a.type.compare(b.type); byType != 0)
        return byType;
    if (pass == Pass::Documents && a.tranrecno != b.tranrecno)
        return a.tranrecno < b.tranrecno ? -1 : 1;
    return 0;
}

// The control account each kind of entry was posted against, with the
// fallbacks posting itself uses when the chart has none.
struct Controls {
    qint64 debtorDocuments;
    qint64 debtorOpenings;
    qint64 clientTransactions;
    qint64 clientOpenings;
};

// Documents and opening balances pass different fallbacks, so without a control account in the
// chart the two can resolve to different records. That is why each is kept separately.
Controls controlsOf(Database& db) {
    return {debtorsControlAccount(db, kMissingControlAccount),
            debtorsControlAccount(db, kOpeningBalanceNoAccount),
            clientsControlAccount(db, kMissingControlAccount),
            clientsControlAccount(db, kOpeningBalanceNoAccount)};
}

// Every ledger's select gives the same columns: date, type, source record,
// reference, the record and code of the account or party, whether that code
// is shared by several records, the amount (a debit positive), the party's
// name and the entry's description.
QString ledgerSql(const QString& columns, const QString& from, const QString& master,
                  const QString& filter, Pass pass) {
    // The record number comes last so that rows with the same key keep a fixed order from one
    // export to the next.
    const QString order = pass == Pass::OpeningBalances
                              ? QStringLiteral("l.trantype, l.date, l.record")
                              : QStringLiteral("l.date, l.trantype, l.tranrecno, l.record");
    // The two filters complement each other, so each ledger row falls into exactly one pass. The
    // coalesce sends a row without a type to the documents; a bare NOT IN would be null for it and
    // drop it from both.
    const QString typeFilter =
        pass == Pass::OpeningBalances
            ? QStringLiteral("l.trantype IN ('DROB','CLOB')")
            : QStringLiteral("coalesce(l.trantype,'') NOT IN ('DROB','CLOB')");
    // The subquery lists each shared code once, so joining it marks the rows without multiplying
    // them. The left join to the master keeps entries whose account or party record is not found.
    return QStringLiteral(
               "SELECT l.date, l.trantype, l.tranrecno, l.ref, %1 FROM %2 "
               "LEFT JOIN (SELECT code FROM %3 GROUP BY code HAVING count(*)>1) s "
               "ON s.code=m.code WHERE %4%5 ORDER BY %6")
        .arg(columns, from, master, typeFilter, filter, order);
}

// The record number is added only where the code alone would not tell records apart. With the
// prefix "debtors:", code "A 1" gives debtors:A%201, or debtors:A%201#7 when record 7 shares it
// with another, and an empty code gives debtors:#7. A '#' within a code is itself escaped, so the
// suffix cannot be confused with it.
QString accountName(const QString& prefix, qint64 record, const QString& code, bool shared) {
    if (code.isEmpty())
        return prefix + u'#' + QString::number(record);
    if (shared)
        return prefix + journalName(code) + u'#' + QString::number(record);
    return prefix + journalName(code);
}

// A cursor over one ledger that holds the current row, so the merge can compare heads before using
// them up. The constructor already reads the first row.
class LedgerStream {
  public:
    LedgerStream(Database& db, const QString& sql, const SqlParams& params, QString prefix)
        : query_(db.query(sql, params)), prefix_(std::move(prefix)) {
        advance();
    }

    bool has() const { return has_; }
    const LedgerRow& row() const { return row_; }

    void advance() {
        // At the end row_ keeps the last row read, so has() must be checked before row() is used.
        has_ = query_.next();
        if (!has_)
            return;
        // The positions follow the select list in ledgerSql: four fixed columns, then the six that
        // each stream supplies in its columns argument.
        row_ = {
            .date = query_.date(0),
            .type = query_.text(1),
            .tranrecno = query_.integer(2),
            .ref = query_.text(3),
            .account = accountName(prefix_, query_.integer(4), query_.text(5), query_.boolean(6)),
            .amount = query_.money(7),
            .party = query_.text(8),
            .desc = query_.text(9)};
    }

  private:
    Query query_;
    QString prefix_;
    bool has_ = false;
    LedgerRow row_;
};

// The order of the streams is the order of the postings within a transaction: debtors, clients,
// then accounts. In the accounts filter a missing account record counts as 0, as a comparison with
// null would drop the row and leave its transaction unbalanced. Types without a control account
// are compared with -1.
std::vector<LedgerStream> openStreams(Database& db, const Controls& c, Pass pass) {
    std::vector<LedgerStream> streams;
    // Makes room for all three at once, so adding one does not move those already open.
    streams.reserve(3);
    streams.emplace_back(
        db,
        ledgerSql(QStringLiteral("l.arprecno, m.code, s.code IS NOT NULL, l.amt, m.name, NULL"),
                  QStringLiteral("arledger l LEFT JOIN ardata m ON m.record=l.arprecno"),
                  QStringLiteral("ardata"), QString(), pass),
        SqlParams{}, QStringLiteral("debtors:"));
    streams.emplace_back(
        db,
        ledgerSql(QStringLiteral("l.clrecno, m.code, s.code IS NOT NULL, "
                                 "coalesce(l.debit,0)-coalesce(l.credit,0), m.name, l.\"desc\""),
                  QStringLiteral("cledger l LEFT JOIN client m ON m.record=l.clrecno"),
                  QStringLiteral("client"), QString(), pass),
        SqlParams{}, QStringLiteral("clients:"));
    // The control accounts' own entries are left out: the parties' ledgers
    // above stand in for them.
    streams.emplace_back(
        db,
        ledgerSql(QStringLiteral("l.acrecno, m.code, s.code IS NOT NULL, "
                                 "coalesce(l.debit,0)-coalesce(l.credit,0), NULL, l.\"desc\""),
                  QStringLiteral("acledger l LEFT JOIN account m ON m.record=l.acrecno"),
                  QStringLiteral("account"),
                  QStringLiteral(" AND coalesce(l.acrecno,0)<>CASE "
                                 "WHEN l.trantype IN ('BL','RT','CN','DN') THEN :debtorDocuments "
                                 "WHEN l.trantype='DROB' THEN :debtorOpenings "
                                 "WHEN l.trantype='CL' THEN :clientTransactions "
                                 "WHEN l.trantype='CLOB' THEN :clientOpenings ELSE -1 END"),
                  pass),
        SqlParams{{":debtorDocuments", c.debtorDocuments},
                  {":debtorOpenings", c.debtorOpenings},
                  {":clientTransactions", c.clientTransactions},
                  {":clientOpenings", c.clientOpenings}},
        QStringLiteral("accounts:"));
    return streams;
}

QString kindLabel(const QString& type) {
    static const std::pair<const char*, const char*> labels[] = {
        {"BL", "Bill"},
        {"RT", "Receipt"},
        {"CN", "Credit note"},
        {"DN", "Debit note"},
        {"CL", "Client transaction"},
        {"DROB", "Debtors' opening balances"},
        {"CLOB", "Clients' opening balances"},
    };
    for (const auto& [code, label] : labels) {
        if (type == QLatin1String(code))
            return QString::fromLatin1(label);
    }
    // An unlisted type serves as its own label, so such entries are still exported.
    return type;
}

// A description ends at ";" and at the end of the line; the rest is free text.
QString descriptionText(const QString& text) {
    QString clean = text;
    for (QChar& c : clean) {
        if (c == QLatin1Char(';'))
            c = QLatin1Char(',');
        else if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    // Runs of spaces, including those that replaced control characters, shrink to one and the ends
    // are trimmed: "rent; May", a line break and "2" become "rent, May 2".
    return clean.simplified();
}

struct Heading {
    QDate date{};
    QString code{};
    QString description{};
};

// The heading of the transaction whose rows head the streams under `key`.
// Rows of one document share its date and number; the debtor's or client's
// name comes from the party's ledger.
Heading headingOf(const std::vector<LedgerStream>& streams, const LedgerRow& key, Pass pass) {
    // Looks only at the row heading each stream, so it must run before any of them advances past
    // the key.
    Heading h;
    QString type;
    QString party;
    QString desc;
    for (const LedgerStream& s : streams) {
        if (!s.has() || compareKeys(s.row(), key, pass) != 0)
            continue;
        const LedgerRow& r = s.row();
        type = r.type;
        // Takes the earliest date among the heads. Within a type each stream is sorted by date, so
        // for opening balances this is the first date of the whole kind.
        if (!h.date.isValid() || (r.date.isValid() && r.date < h.date))
            h.date = r.date;
        if (h.code.isEmpty())
            h.code = r.ref;
        if (party.isEmpty())
            party = r.party;
        if (desc.isEmpty())
            desc = r.desc;
    }
    const QString label = kindLabel(type);
    if (pass == Pass::OpeningBalances) {
        // A list of opening balances has many references, so its type stands as the code; the
        // single references go to the postings' comments.
        h.code = type;
        h.description = label;
        return h;
    }
    // A document without a reference takes its type as the code, so the parentheses in the heading
    // are not empty.
    if (h.code.isEmpty())
        h.code = type;
    if (party.isEmpty())
        party = desc;
    // A client transaction shows its own description when it has one, other entries the label of
    // their kind, as in "Debtor A | Bill".
    const QString note = type == QLatin1String("CL") && !desc.isEmpty() ? desc : label;
    h.description = descriptionText(party.isEmpty() ? note : party + QStringLiteral(" | ") + note);
    return h;
}

// Collects lines as UTF-8 and passes them to the device in chunks of about 64 KiB. Nothing is
// written on destruction, so flush() must follow the last line or the tail is lost. The device is
// held by reference and has to outlive the writer.
class JournalWriter {
  public:
    explicit JournalWriter(QIODevice& out) : out_(out) {}

    void text(const QString& line) {
        buffer_ += line.toUtf8();
        buffer_ += '\n';
        if (buffer_.size() >= kChunk)
            flush();
    }

    void heading(const Heading& h) {
        text(QString());
        // The three values are filled in by one arg call. Chained calls would search the inserted
        // text again and could take the "%20" of an escaped code for a placeholder.
        text(QStringLiteral("%1 (%2) %3")
                 .arg(h.date.toString(Qt::ISODate), journalName(h.code), h.description));
        ++summary_.transactions;
    }

    void posting(const LedgerRow& r, const QString& comment) {
        const QString amount = r.amount.toEdit();
        // Pads so that amounts end in the same column: an account of 20 characters and an amount
        // of 7 get 29 spaces. Two is the minimum even for a long account, because a single space
        // counts as part of the account name in this format.
        const qsizetype gap =
            std::max<qsizetype>(2, kAmountColumn - r.account.size() - amount.size());
        text(QStringLiteral("    ") + r.account + QString(gap, QLatin1Char(' ')) + amount +
             (comment.isEmpty() ? QString() : QStringLiteral("  ; ") + comment));
        ++summary_.postings;
    }

    void flush() {
        // A partial write counts as a failure too, since the rest of the buffer would otherwise be
        // dropped by the clear below.
        if (!buffer_.isEmpty() && out_.write(buffer_) != buffer_.size())
            throw Refusal(QStringLiteral("Cannot write the journal: %1").arg(out_.errorString()));
        buffer_.clear();
    }

    JournalSummary summary() const { return summary_; }

  private:
    static constexpr qsizetype kChunk = 1 << 16;
    static constexpr qsizetype kAmountColumn = 56;
    QIODevice& out_;
    QByteArray buffer_;
    JournalSummary summary_;
};

// In an opening balances' transaction each posting carries its own date
// when it is not the transaction's, and its reference as a tag.
QString postingComment(const LedgerRow& r, const Heading& h, Pass pass) {
    if (pass != Pass::OpeningBalances)
        return {};
    // A posting may have both tags, as in "date:2024-03-01, ref:A%201". Escaping the reference
    // also turns a comma into %2C, so it cannot end the tag early.
    QStringList tags;
    if (r.date != h.date)
        tags << QStringLiteral("date:") + r.date.toString(Qt::ISODate);
    if (!r.ref.isEmpty())
        tags << QStringLiteral("ref:") + journalName(r.ref);
    return tags.join(QStringLiteral(", "));
}

// Each round writes one transaction and takes at least one row off a stream, so the loop ends when
// all three are used up.
void writePass(Database& db, const Controls& controls, Pass pass, JournalWriter& out) {
    std::vector<LedgerStream> streams = openStreams(db, controls, pass);
    for (;;) {
        const LedgerStream* first = nullptr;
        for (const LedgerStream& s : streams) {
            // The strict comparison leaves the earlier stream in front on a tie; which one wins
            // does not matter, as every stream is checked for the key afterwards.
            if (s.has() && (!first || compareKeys(s.row(), first->row(), pass) < 0))
                first = &s;
        }
        if (!first)
            return;
        // This has to be a copy: first points into a stream whose row is overwritten as soon as
        // that stream advances, while the key is still being compared.
        const LedgerRow key = first->row();
        const Heading h = headingOf(streams, key, pass);
        const QString label = kindLabel(key.type);
        const QString what = pass == Pass::OpeningBalances ? label : label + u' ' + h.code;
        if (!h.date.isValid())
            throw Refusal(
                QStringLiteral("The ledger entries of %1 have no date; verify the ledgers")
                    .arg(what));
        out.heading(h);
        Money sum;
        for (LedgerStream& s : streams) {
            for (; s.has() && compareKeys(s.row(), key, pass) == 0; s.advance()) {
                // The heading can take its date from another row, so a valid heading does not
                // prove that each posting has one.
                if (!s.row().date.isValid())
                    throw Refusal(QStringLiteral("An entry of the %1 has no date; verify the "
                                                 "ledgers")
                                      .arg(what));
                out.posting(s.row(), postingComment(s.row(), h, pass));
                sum += s.row().amount;
            }
        }
        // A bill of 500 gives +500 for the debtor and -500 for the income account, which sums to
        // zero. The control account's own +500 must stay out, or 500 would be left over.
        if (!sum.isZero()) {
            throw Refusal(
                QStringLiteral("The ledger entries of %1 dated %2 do not balance (%3 "
                               "left over); verify the ledgers")
                    .arg(what, h.date.toString(QStringLiteral("dd/MM/yyyy")), sum.toEdit()));
        }
    }
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Neither '%' nor '#' is kept, which leaves them free to mark escapes and record numbers. Beyond
// ASCII, letters and digits of any script are kept.
bool keptAsIs(char32_t c) {
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("-_./&+").find(static_cast<char>(c)) != std::string_view::npos;
    }
    return QChar::isLetterOrNumber(c);
}

}  // namespace

QString journalName(const QString& code) {
    // This quick test goes by UTF-16 units. Half of a surrogate pair is not a letter, so
    // characters outside the basic plane go on to the loop below, which judges whole code points.
    // An empty code comes back empty.
    if (std::all_of(code.begin(), code.end(), [](QChar c) { return keptAsIs(c.unicode()); }))
        return code;
    QString name;
    for (const char32_t c : code.toUcs4()) {
        if (keptAsIs(c)) {
            name += QString::fromUcs4(&c, 1);
            continue;
        }
        // Each UTF-8 byte is escaped by itself, so a euro sign becomes %E2%82%AC.
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8()) {
            // A plain char may be signed, and a byte above 0x7F would then give a negative index
            // into the digits.
            const auto b = static_cast<uchar>(byte);
            name += QLatin1Char('%');
            name += QLatin1Char(kHexDigits[b >> 4]);
            name += QLatin1Char(kHexDigits[b & 0xF]);
        }
    }
    return name;
}

JournalSummary writeJournal(Database& db, QIODevice& out) {
    // One read of the three ledgers, so that a document posted meanwhile is
    // either wholly in the journal or not at all.
    Transaction snapshot(db);
    // Read inside the transaction, so the control accounts match the ledger rows that are filtered
    // by them.
    const Controls controls = controlsOf(db);
    JournalWriter writer(out);
    writer.text(
        QStringLiteral("; The books of the office. accounts:CODE is an account of the "
                       "accounts ledger; debtors:CODE and clients:CODE"));
    writer.text(
        QStringLiteral("; stand for the control accounts, one per debtor and client: "
                       "positive when the party owes the office."));
    writer.text(
        QStringLiteral("; Codes write any character but letters, digits and -_./&+ as "
                       "%XX (UTF-8); #N names a record without a code of its own."));
    writer.text(QStringLiteral("decimal-mark ."));
    writer.text(QStringLiteral("commodity 1000.00"));
    writePass(db, controls, Pass::OpeningBalances, writer);
    writePass(db, controls, Pass::Documents, writer);
    // Writes what is left in the buffer; a failure here still throws before the summary is
    // returned.
    writer.flush();
    snapshot.commit();
    return writer.summary();
}

JournalSummary exportJournal(Database& db, const QString& fileName) {
    // QSaveFile writes to a temporary file and replaces the target only on commit. If writeJournal
    // throws, the commit is not reached and an existing file of that name stays as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Refusal(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    const JournalSummary summary = writeJournal(db, file);
    if (!file.commit())
        throw Refusal(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    return summary;
}
