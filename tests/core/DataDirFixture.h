/*
 * Gives tests short ways to fill and query a started data directory with plain SQL. The helpers
 * that add rows return the new record number, which the next one takes as its parent: a client,
 * then its debtor, then the debtor's documents with their lines. They write only the master and
 * document tables and post no ledger entries themselves, so a test that needs those has to create
 * them.
 */
#pragma once

#include "data/Database.h"
#include "data/Money.h"
#include "tests/QtPrinters.h"
#include "tests/core/RowText.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <QDate>

#include <string>
#include <vector>

// A freshly created and seeded data directory per test, with helpers that
// store master rows and documents the way the entry forms leave them.
class DataDirFixture : public StartedDataDir {
  protected:
    // One stored document line: bills and debit notes use the item and the
    // description, receipts and credit notes put `text` into `ref`.
    struct Line {
        // Not stored for receipts and credit notes, whose lines have no item column in the insert.
        qint64 bitemrecno = 0;
        QString text{};
        qint64 cents = 0;
        qint64 acrecno = 0;
    };

    // Every document made by addDocument carries these three values, so a test can expect them
    // without passing them in.
    static inline const QDate kDocDate{2024, 3, 15};
    static inline const QString kRef2 = QStringLiteral("HDR2");
    static inline const QString kChqno = QStringLiteral("CHQ7");

    // The record number is read straight after the insert on the same database object; another
    // insert in between would change the answer.
    qint64 insert(const QString& sql, const SqlParams& params) {
        db().execute(sql, params);
        return db().lastInsertId();
    }

    qint64 account(const QString& code) {
        return db()
            .scalar(QStringLiteral("SELECT record FROM account WHERE code=:code"),
                    {{":code", code}})
            .toLongLong();
    }

    // The name is derived from the code, so OWN becomes "OWN Estates", and tests compare against
    // that text.
    qint64 addClient(const QString& code) {
        return insert(QStringLiteral("INSERT INTO client (code, name) VALUES (:code, :name)"),
                      {{":code", code}, {":name", code + QStringLiteral(" Estates")}});
    }

    // The client number is stored as given and not looked up, which lets a test create a debtor
    // whose client does not exist.
    qint64 addDebtor(qint64 client, const QString& code, const QString& name) {
        return insert(QStringLiteral("INSERT INTO ardata (clrecno, code, name) "
                                     "VALUES (:client, :code, :name)"),
                      {{":client", client}, {":code", code}, {":name", name}});
    }

    // `table` is "bill", "rct", "cn" or "dn"; its lines go to table + "det".
    qint64 addDocument(const QString& table, qint64 debtor, const QString& ref,
                       const std::vector<Line>& lines, qint64 amtCents = 0) {
        // The table name is put into the text because SQL cannot bind it, while the values are
        // bound. The header amount is taken from amtCents and not added up from the lines: lines
        // of 500 and 250 cents still leave it at zero unless 750 is passed.
        const qint64 record =
            insert(QStringLiteral("INSERT INTO %1 (arprecno, ref, ref2, chqno, date, amt) "
                                  "VALUES (:debtor, :ref, :ref2, :chqno, :date, :amt)")
                       .arg(table),
                   {{":debtor", debtor},
                    {":ref", ref},
                    {":ref2", kRef2},
                    {":chqno", kChqno},
                    {":date", kDocDate},
                    {":amt", QVariant::fromValue(Money::fromCents(amtCents))}});
        // The lines need the record number of the header, so they follow it, in the order given.
        for (const Line& line : lines)
            addLine(table, record, line);
        return record;
    }

    void addLine(const QString& table, qint64 document, const Line& line) {
        // Receipts and credit notes keep the line's text in ref, the other documents in desc,
        // which is quoted because it is an SQL keyword.
        const bool settles = table == QLatin1String("rct") || table == QLatin1String("cn");
        const QString sql = settles
                                ? QStringLiteral(
                                      "INSERT INTO %1det (tranrecno, ref, amt, acrecno) "
                                      "VALUES (:doc, :text, :amt, :acrecno)")
                                : QStringLiteral(
                                      "INSERT INTO %1det (tranrecno, bitemrecno, \"desc\", amt, "
                                      "acrecno) VALUES (:doc, :bitem, :text, :amt, :acrecno)");
        SqlParams params = {{":doc", document},
                            {":text", line.text},
                            {":amt", QVariant::fromValue(Money::fromCents(line.cents))},
                            {":acrecno", line.acrecno}};
        // Bound only for the statement that has this placeholder; the other one does not name it.
        if (!settles)
            params.emplace_back(":bitem", line.bitemrecno);
        db().execute(sql.arg(table), params);
    }

    // A value that cannot be converted to a number comes back as 0, so 0 alone does not prove that
    // a row was found.
    qint64 integer(const QString& sql, const SqlParams& params = {}) {
        return db().scalar(sql, params).toLongLong();
    }

    // A null value converts to an empty string, so the result does not tell the two apart.
    std::string text(const QString& sql, const SqlParams& params = {}) {
        return db().scalar(sql, params).toString().toStdString();
    }
};
