/*
 * Selects the clients or debtors of a code range and words the matching report title. Rows and
 * title pass the same criteria through rangeStart and rangeEnd, so a heading names the very limits
 * its query used, with titleCode turning the end markers into words. Nothing is kept between
 * calls.
 */
#include "reports/MasterLists.h"

#include "data/Database.h"

ReportRows clientListRows(Database& db, const ReportCriteria& criteria) {
    Query q = db.query(
        QStringLiteral("SELECT * FROM client WHERE code BETWEEN :cCode1 AND :cCode2 ORDER BY code"),
        {{":cCode1", rangeStart(criteria.clientFrom)}, {":cCode2", rangeEnd(criteria.clientTo)}});
    return readRows(q, tableFieldTypes(QStringLiteral("client")));
}

QString clientListTitle(const ReportCriteria& criteria) {
    return QStringLiteral("Client List From Codes %1 To %2")
        .arg(titleCode(rangeStart(criteria.clientFrom)), titleCode(rangeEnd(criteria.clientTo)));
}

ReportRows debtorListRows(Database& db, const ReportCriteria& criteria) {
    // The join is a left one, but BETWEEN is not true for a null b.code, so a debtor whose clrecno
    // finds no client is not listed.
    Query q = db.query(QStringLiteral("SELECT a.*, b.code AS clcode, b.name AS clname "
                                      "FROM ardata a LEFT JOIN client b ON (a.clrecno=b.record) "
                                      "WHERE a.code BETWEEN :cCode1 AND :cCode2 "
                                      "AND b.code BETWEEN :cClcode1 AND :cClcode2 "
                                      "ORDER BY b.code, a.code"),
                       {{":cCode1", rangeStart(criteria.debtorFrom)},
                        {":cCode2", rangeEnd(criteria.debtorTo)},
                        {":cClcode1", rangeStart(criteria.clientFrom)},
                        {":cClcode2", rangeEnd(criteria.clientTo)}});
    return readRows(q, tableFieldTypes(QStringLiteral("ardata")));
}

QString debtorListTitle(const ReportCriteria& criteria) {
    // The client limits fill %1 and %2 here, although the query binds the debtor limits first.
    return QStringLiteral("Debtors' List From Client Codes %1 To %2 And Debtor Code %3 To %4")
        .arg(titleCode(rangeStart(criteria.clientFrom)), titleCode(rangeEnd(criteria.clientTo)),
             titleCode(rangeStart(criteria.debtorFrom)), titleCode(rangeEnd(criteria.debtorTo)));
}
