#pragma once

#include "masters/RowFields.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// One client as the Clients form edits it; a new row starts with the values
// an added client shows.
struct ClientRow {
    qint64 record = 0;  // 0 until stored
    QString code = master_msg::kChangeMe;
    QString name = master_msg::kChangeMe;
    QString propname = master_msg::kChangeMe;
    QString add1 = master_msg::kChangeMe;
    QString add2 = master_msg::kChangeMe;
    QString add3;
    QString tel1;
    QString tel2;
    QString fax;
    QString contact = master_msg::kChangeMe;
    QString email;
    int terms = 14;
    int crlimit = 0;
    QString proptype = QStringLiteral("BUILDING");
    int netlet = 0;
    QString measure = QStringLiteral("SQ FT");
    int daysb4int = 14;
    Money intpyear = Money::fromCents(1000);
    int whenint = 13;
    Money minint4dn = Money::fromCents(100);
    int gracedays = 14;
    bool stopbill = false;
    bool stopint = false;
};

// Every field of the form by its column, in tab order of the two pages.
const std::vector<RowField<ClientRow>>& clientFields();

// The interest method choices of the drop-down, and the one rule for a typed
// method: "_" + text + "_" must occur in "_13_14_23_24_".
const QStringList& interestMethods();
bool isInterestMethod(const QString& text);
// A typed method into `method`: blank (and, on the client's drop-down, "0")
// becomes 13; anything else must be one of the combinations.
QString enterInterestMethod(int& method, const QString& text, bool zeroIsBlank);

// Leaving a field: puts the typed text into the row (the interest page puts
// its defaults in silently) and returns the field's message, empty when valid.
QString enterClientField(Database& db, EditMode mode, ClientRow& row, const QString& column,
                         const QString& text);
// The rule of one field on the value in the row.
QString clientFieldProblem(Database& db, EditMode mode, const ClientRow& row,
                           const QString& column);
// Every field rule again, for Save; empty when the row may be stored.
std::vector<Problem> clientProblems(Database& db, EditMode mode, const ClientRow& row);

// "Code: " + code + ", Name: " + name, the caption of the interest page's group.
QString clientInterestCaption(const ClientRow& row);

// The question after saving a client whose stop flags were clicked; empty when
// neither was.
QString stopFlagQuestion(bool stopBillClicked, bool stopInterestClicked);
