/*
 * Finds the documents and client transactions whose stored ledger rows are not the rows their
 * posting would write. Each expected row, built by documentEntries or clientTransactionEntries, is
 * hashed and added to the tally of its source record; each stored row of the same trantype is
 * hashed by the same overload and subtracted. A source whose tally does not return to zero is
 * reported with a flag for each ledger that differs. Sums do not depend on order, so the two sides
 * can be read in separate passes without sorting or holding rows.
 */
#include "processes/LedgerComparison.h"

#include "data/Database.h"
#include "data/Fnv1a.h"
#include "data/LedgerLayout.h"
#include "data/Schema.h"

#include <QStringList>
#include <array>
#include <unordered_map>

namespace {

// The splitmix64 step, in arithmetic that wraps at 64 bits. Tallies add hashes together, so the
// bits of each row must be well scattered; otherwise small differences in two rows could cancel
// out.
quint64 mix(quint64 z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Gives 0 for an unknown table or column, which RowHash::add takes as "no limit".
int widthOf(const char* table, const char* column) {
    const TableDef* t = findTable(QLatin1String(table));
    const ColumnDef* c = t ? t->column(column) : nullptr;
    return c ? c->width : 0;
}

// A row's values as the store keeps them: text cut to its column's width in
// characters, as the store's triggers cut it.
class RowHash {
  public:
    // Each value is mixed into the hash so far, so the order of the calls counts: the same values
    // added in another order give another hash.
    RowHash& add(qint64 v) {
        h_ = mix(h_ ^ static_cast<quint64>(v));
        return *this;
    }
    RowHash& add(const QString& text, int width) {
        // size() counts UTF-16 units, which are never fewer than the characters, so text within
        // the width skips the costly conversion. Three emoji in a column of width 3 have size 6
        // and pass this test, but count as 3 characters and are hashed whole.
        if (width > 0 && text.size() > width) {
            const QList<uint> chars = text.toUcs4();
            if (chars.size() > width)
                return add(
                    QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), width),
                    0);
        }
        // A null QString and an empty one both have size 0 and hash alike, so the two are not told
        // apart.
        Fnv1a h;
        h.add(static_cast<quint64>(text.size()));
        for (const QChar c : text)
            h.add(c.unicode());
        return add(static_cast<qint64>(h.value()));
    }
    // All invalid dates hash as -1, so two rows that both lack a date agree.
    RowHash& add(QDate d) { return add(d.isValid() ? d.toJulianDay() : -1); }
    RowHash& add(Money m) { return add(m.cents()); }
    quint64 value() const { return h_; }

  private:
    quint64 h_ = 0xcbf29ce484222325ULL;
};

struct TextWidths {
    int ref, ref2, chqno, desc;
};

TextWidths widthsOf(const char* table) {
    return {widthOf(table, "ref"), widthOf(table, "ref2"), widthOf(table, "chqno"),
            widthOf(table, "desc")};
}

quint64 hashOf(const DebtorEntry& e) {
    // The widths are looked up once, on the first row hashed, because this runs for every row on
    // both sides.
    static const TextWidths w = widthsOf("arledger");
    return RowHash()
        .add(e.arprecno)
        .add(e.ref, w.ref)
        .add(e.ref2, w.ref2)
        .add(e.chqno, w.chqno)
        .add(e.date)
        .add(e.amount)
        .value();
}

// A field added here must also be selected and filled in findAccountsRows, or every stored row
// would differ from its expected one. The source record is left out because it already chooses the
// tally.
quint64 hashOf(const AccountsEntry& e) {
    static const TextWidths w = widthsOf("acledger");
    return RowHash()
        .add(e.acrecno)
        .add(e.clrecno)
        .add(e.ref, w.ref)
        .add(e.date)
        .add(e.ref2, w.ref2)
        .add(e.chqno, w.chqno)
        .add(e.desc, w.desc)
        .add(e.debit)
        .add(e.credit)
        .value();
}

quint64 hashOf(const ClientEntry& e) {
    static const TextWidths w = widthsOf("cledger");
    return RowHash()
        .add(e.clrecno)
        .add(e.ref, w.ref)
        .add(e.ref2, w.ref2)
        .add(e.date)
        .add(e.chqno, w.chqno)
        .add(e.desc, w.desc)
        .add(e.debit)
        .add(e.credit)
        .value();
}

// The rows expected of a source count up, the rows found count down; a
// source whose tallies end anywhere but zero differs.
struct Tally {
    // A wrapping sum and not an exclusive-or, under which two identical rows would cancel each
    // other. If row A is expected twice and found once, the hash ends at A and the count at 1, so
    // the source differs.
    quint64 hash = 0;
    qint64 count = 0;
    void expect(quint64 h) {
        hash += h;
        ++count;
    }
    void find(quint64 h) {
        hash -= h;
        --count;
    }
    bool balanced() const { return hash == 0 && count == 0; }
};

// Slot 0 is the party's ledger (debtors' or clients'), slot 1 the accounts ledger.
struct SourceTally {
    std::array<Tally, 2> ledgers{};
    // Set once the reader delivers the source, and passed on as LedgerDifference::sourceKnown. A
    // record that only ledger rows mention keeps false.
    bool expected = false;
};

// Sources are numbered densely, so most tallies sit in a vector by record;
// rows of records beyond it are orphans by definition.
class Tallies {
  public:
    // One slot more than the highest record, so that the record itself is the index: a maximum of
    // 7 gives slots 0 to 7, and an empty table still gives slot 0.
    explicit Tallies(qint64 maxRecord)
        : dense_(static_cast<size_t>(qMax<qint64>(maxRecord, 0)) + 1) {}
    SourceTally& at(qint64 record) {
        if (record >= 0 && record < static_cast<qint64>(dense_.size()))
            return dense_[static_cast<size_t>(record)];
        // Creates a zeroed tally on first use. A negative or very large tranrecno in a ledger row
        // thus costs one map entry instead of stretching the vector.
        return sparse_[record];
    }
    // partyFlag says which ledger slot 0 stands for. Records in the vector come out in ascending
    // order, those in the map after them in no set order; records with neither expected nor found
    // rows are balanced and left out.
    std::vector<LedgerDifference> differences(int partyFlag) const {
        std::vector<LedgerDifference> found;
        auto check = [&](qint64 record, const SourceTally& t) {
            int ledgers = 0;
            if (!t.ledgers[0].balanced())
                ledgers |= partyFlag;
            if (!t.ledgers[1].balanced())
                ledgers |= AccountsLedger;
            if (ledgers != 0)
                found.push_back({record, t.expected, ledgers});
        };
        for (size_t r = 0; r < dense_.size(); ++r)
            check(static_cast<qint64>(r), dense_[r]);
        for (const auto& [record, t] : sparse_)
            check(record, t);
        return found;
    }

  private:
    std::vector<SourceTally> dense_;
    std::unordered_map<qint64, SourceTally> sparse_;
};

// Takes the accounts ledger rows of one trantype off slot 1. The expected rows of that type must
// go into the same tallies before differences() is asked, though either side may come first.
void findAccountsRows(Database& db, const QString& type, Tallies& tallies) {
    Query q =
        db.stream(QStringLiteral("SELECT tranrecno, acrecno, clrecno, ref, date, ref2, chqno, "
                                 "\"desc\", debit, credit FROM acledger WHERE trantype=:type"),
                  {{":type", type}});
    while (q.next()) {
        const AccountsEntry e{.acrecno = q.integer(1),
                              .clrecno = q.integer(2),
                              .ref = q.text(3),
                              .date = q.date(4),
                              .ref2 = q.text(5),
                              .chqno = q.text(6),
                              .desc = q.text(7),
                              .debit = q.money(8),
                              .credit = q.money(9)};
        tallies.at(q.integer(0)).ledgers[1].find(hashOf(e));
    }
}

// The table name is put into the SQL text itself, since a name cannot be a bound parameter; it
// must come from the code and not from data.
qint64 maxRecord(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT coalesce(max(record),0) FROM %1").arg(table))
        .toLongLong();
}

}  // namespace

std::vector<LedgerDifference> documentLedgerDifferences(Database& db, DocumentKind kind) {
    const QString type = tranTypeCode(kind);
    Tallies tallies(maxRecord(db, QLatin1String(documentTables(kind).header)));
    {
        DocumentReader reader(db, kind, DocumentReader::Which::Numbered);
        LedgerDocument document;
        std::vector<LedgerLine> lines;
        while (reader.next(document, lines)) {
            const DocumentEntries entries = documentEntries(document, lines);
            SourceTally& t = tallies.at(document.record);
            // Set even when the document yields no entries, so that stray ledger rows of a
            // numbered document are still reported against a known source.
            t.expected = true;
            for (const DebtorEntry& e : entries.debtors)
                t.ledgers[0].expect(hashOf(e));
            for (const AccountsEntry& e : entries.accounts)
                t.ledgers[1].expect(hashOf(e));
        }
    }
    Query q = db.stream(QStringLiteral("SELECT tranrecno, arprecno, ref, ref2, chqno, date, amt "
                                       "FROM arledger WHERE trantype=:type"),
                        {{":type", type}});
    while (q.next()) {
        const DebtorEntry e{.arprecno = q.integer(1),
                            .ref = q.text(2),
                            .ref2 = q.text(3),
                            .chqno = q.text(4),
                            .date = q.date(5),
                            .amount = q.money(6)};
        tallies.at(q.integer(0)).ledgers[0].find(hashOf(e));
    }
    findAccountsRows(db, type, tallies);
    return tallies.differences(DebtorsLedger);
}

std::vector<LedgerDifference> clientTransactionLedgerDifferences(Database& db) {
    const QString type = QStringLiteral("CL");
    Tallies tallies(maxRecord(db, QStringLiteral("cltran")));
    {
        const qint64 control = clientsControlAccount(db, kMissingControlAccount);
        ClientTransactionReader reader(db);
        AccountsEntry transaction;
        while (reader.next(transaction)) {
            const ClientTransactionEntries entries = clientTransactionEntries(transaction, control);
            SourceTally& t = tallies.at(transaction.tranrecno);
            t.expected = true;
            // One clients' row and two accounts rows are expected of each transaction. If the
            // control row is missing from acledger, slot 1 ends with a count of 1 and that row's
            // hash, and only AccountsLedger is flagged.
            t.ledgers[0].expect(hashOf(entries.client));
            t.ledgers[1].expect(hashOf(entries.own));
            t.ledgers[1].expect(hashOf(entries.control));
        }
    }
    Query q =
        db.stream(QStringLiteral("SELECT tranrecno, clrecno, ref, ref2, date, chqno, \"desc\", "
                                 "debit, credit FROM cledger WHERE trantype=:type"),
                  {{":type", type}});
    while (q.next()) {
        const ClientEntry e{.clrecno = q.integer(1),
                            .ref = q.text(2),
                            .ref2 = q.text(3),
                            .date = q.date(4),
                            .chqno = q.text(5),
                            .desc = q.text(6),
                            .debit = q.money(7),
                            .credit = q.money(8)};
        tallies.at(q.integer(0)).ledgers[0].find(hashOf(e));
    }
    findAccountsRows(db, type, tallies);
    return tallies.differences(ClientsLedger);
}

// Tests each flag by itself, so any combination works; no flags give an empty string.
QString ledgerNames(int ledgers) {
    QStringList names;
    if (ledgers & DebtorsLedger)
        names << QStringLiteral("the debtors' ledger");
    if (ledgers & ClientsLedger)
        names << QStringLiteral("the clients' ledger");
    if (ledgers & AccountsLedger)
        names << QStringLiteral("the accounts ledger");
    return names.join(QStringLiteral(" and "));
}
