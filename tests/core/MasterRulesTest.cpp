/*
 * Runs the entry rules for clients, debtors, bill items, accounts and adjustment types against the
 * fixture's database, checking both the message returned and what the row holds afterwards. An
 * enter function takes the text typed for one column, works it into the row and returns a problem
 * text, which is empty when the entry is accepted; a refused value can still end up in the row.
 * The stores then insert, load or save such rows, and some tests read the tables with plain SQL to
 * see what was kept. Cases of one test share a database, so rows inserted by one are there for the
 * next unless deleted.
 */
#include "DataDirFixture.h"

#include "masters/AccountRules.h"
#include "masters/AccountStore.h"
#include "masters/BillItemRules.h"
#include "masters/BillItemStore.h"
#include "masters/ClientRules.h"
#include "masters/ClientStore.h"
#include "masters/DebtorRules.h"
#include "masters/DebtorStore.h"

namespace {

using namespace master_msg;

inline void PrintTo(const Money& m, std::ostream* os) {
    *os << m.toEdit().toStdString();
}

class MasterRulesTest : public DataDirFixture {
  protected:
    // Goes straight to the store, past the field rules: a default row has a blank tel1, which
    // clientProblems reports, yet insert takes it. The returned record number is what change mode
    // needs to recognise a client's own code.
    qint64 storeClient(const QString& code) {
        ClientRow row;
        row.code = code;
        return ClientStore(db()).insert(row);
    }
};

TEST_F(MasterRulesTest, CodesAreUniqueInAddAndChangeMode) {
    const qint64 first = storeClient(QStringLiteral("C1"));
    const qint64 second = storeClient(QStringLiteral("C2"));
    struct Case {
        EditMode mode;
        qint64 record;
        QString code;
        QString message;
    };
    // Codes C1 and C2 are taken. Typing C1 while changing the first client passes, because the
    // duplicate search leaves out the record being edited; the same text for the second client is
    // refused. Two spaces count as blank, not as a code. No case saves its row, so C3 and C9 stay
    // free.
    const std::vector<Case> cases = {
        {EditMode::Add, 0, QStringLiteral("C1"), kDuplicateCode},
        {EditMode::Add, 0, QStringLiteral("C3"), QString()},
        {EditMode::Add, 0, QStringLiteral("  "), kCodeBlank},
        {EditMode::Change, first, QStringLiteral("C1"), QString()},
        {EditMode::Change, second, QStringLiteral("C1"), kDuplicateCode},
        {EditMode::Change, second, QStringLiteral("C9"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " record " + std::to_string(c.record));
        ClientRow row;
        // The record number tells the duplicate check which stored client is the one being edited;
        // 0 stands for a client not stored yet.
        row.record = c.record;
        EXPECT_EQ(enterClientField(db(), c.mode, row, QStringLiteral("code"), c.code), c.message);
    }
}

TEST_F(MasterRulesTest, CodesOfTheSmallFormsAreUpperCaseAndUnique) {
    // RENT is among the bill items the fixture starts with; the dereference relies on that.
    const qint64 rent = BillItemStore(db()).findByCode(QStringLiteral("RENT"))->record;
    BillItemRow item;
    EXPECT_EQ(enterBillItemField(db(), EditMode::Add, item, QStringLiteral("code"),
                                 QStringLiteral("rent")),
              kDuplicateCode);
    // The refused entry has still been written to the row, in upper case. The comparison ran on
    // that form too, or "rent" would not have clashed with RENT.
    EXPECT_EQ(item.code, QStringLiteral("RENT"));
    // The row still holds RENT from the refused entry. With the record number of the stored RENT
    // it becomes that item's own code, so the check in change mode finds no duplicate.
    item.record = rent;
    EXPECT_EQ(billItemFieldProblem(db(), EditMode::Change, item, QStringLiteral("code")),
              QString());
    AccountRow account;
    EXPECT_EQ(enterAccountField(db(), EditMode::Add, account, QStringLiteral("code"),
                                QStringLiteral("bank")),
              kDuplicateCode);
    EXPECT_EQ(enterAccountField(db(), EditMode::Add, account, QStringLiteral("name"), QString()),
              kFieldBlank);
    AdjustmentTypeRow adjustment;
    EXPECT_EQ(enterAdjustmentTypeField(db(), EditMode::Add, adjustment, QStringLiteral("code"),
                                       QStringLiteral("waive")),
              QString());
    EXPECT_EQ(adjustment.code, QStringLiteral("WAIVE"));
    // Stores WAIVE so that the same row, checked again in add mode, meets its own code in the
    // table. Before the insert that code was free.
    AdjustmentTypeStore(db()).insert(adjustment);
    EXPECT_EQ(adjustmentTypeFieldProblem(db(), EditMode::Add, adjustment, QStringLiteral("code")),
              kDuplicateCode);
}

TEST_F(MasterRulesTest, ClientNumbersRefuseNegativesAndTheInterestPageDefaultsSilently) {
    struct Case {
        const char* column;
        const char* typed;
        QString message;
        QString stored;
    };
    // Each case gives the typed text, the message, and the value found in the table. Plain numbers
    // keep a refused negative: "-5" in crlimit gives kNegative and stays -5. A comma is dropped
    // (1,500 becomes 1500) and a fraction is cut, not rounded (12.9 becomes 12). The interest
    // columns replace blank or negative input with their default and return no message, so "-0.01"
    // in minint4dn turns into 1.00. In whenint, blank and 0 quietly become 13, while 31 and "x"
    // also end as 13 but with kBadMethod.
    const std::vector<Case> cases = {
        {"crlimit", "1,500", QString(), "1500"}, {"crlimit", "-5", kNegative, "-5"},
        {"terms", "", QString(), "0"},           {"terms", "-5", kNegative, "-5"},
        {"netlet", "12.9", QString(), "12"},     {"netlet", "abc", kNotNumber, "0"},
        {"daysb4int", "-1", QString(), "14"},    {"daysb4int", "", QString(), "14"},
        {"intpyear", "-5", QString(), "10.00"},  {"intpyear", "7.5", QString(), "7.50"},
        {"minint4dn", "", QString(), "1.00"},    {"minint4dn", "-0.01", QString(), "1.00"},
        {"gracedays", "-3", QString(), "14"},    {"whenint", "", QString(), "13"},
        {"whenint", "0", QString(), "13"},       {"whenint", "24", QString(), "24"},
        {"whenint", "31", kBadMethod, "13"},     {"whenint", "x", kBadMethod, "13"},
        {"measure", "", QString(), "SQ FT"},     {"proptype", "shop", QString(), "SHOP"},
        {"add1", " ", kFieldBlank, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " typed '" + c.typed + "'");
        ClientRow row;
        // Gives the "abc" case a known starting value, so its expected 0 does not hang on the
        // default of the row.
        row.netlet = 0;
        const QString column = QLatin1String(c.column);
        EXPECT_EQ(enterClientField(db(), EditMode::Add, row, column, QLatin1String(c.typed)),
                  c.message);
        // The row is inserted even when the entry was refused; the stored column then shows what
        // the entry left in the row.
        ClientStore(db()).insert(row);
        // The column name is put into the text because a bound parameter can stand for a value but
        // not for a column. The newest record is the one just inserted.
        const QVariant stored = db().scalar(
            QStringLiteral("SELECT %1 FROM client ORDER BY record DESC LIMIT 1").arg(column));
        // These two columns are stored as whole cents: 7.5 typed is 750 in the table and has to go
        // through Money to compare as "7.50". The others compare as plain text.
        const bool isAmount =
            column == QLatin1String("intpyear") || column == QLatin1String("minint4dn");
        EXPECT_EQ(isAmount ? Money::fromCents(stored.toLongLong()).toEdit() : stored.toString(),
                  c.stored);
        // Every case inserts a client with the same default code, so the table is emptied before
        // the next one.
        db().execute(QStringLiteral("DELETE FROM client"));
    }
}

TEST_F(MasterRulesTest, ANewClientCarriesTheDefaultsOfTheForm) {
    const ClientRow row;
    const std::vector<Problem> problems = clientProblems(db(), EditMode::Add, row);
    // An assertion, since the next lines read problems[0]. A single problem also means that the
    // other defaults of a new row satisfy the rules in add mode.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field + QLatin1Char(' ') + problems[0].message,
              QStringLiteral("tel1 ") + kFieldBlank);
    // The insert does not repeat the check: the row goes in although its telephone is still blank.
    const qint64 record = ClientStore(db()).insert(row);
    const ClientRow stored = *ClientStore(db()).load(record);
    EXPECT_EQ(stored.code, kChangeMe);
    EXPECT_EQ(stored.proptype, QStringLiteral("BUILDING"));
    EXPECT_EQ(stored.intpyear, Money::fromCents(1000));
    EXPECT_EQ(stored.minint4dn, Money::fromCents(100));
    EXPECT_EQ(stored.gracedays, 14);
    EXPECT_EQ(stored.whenint, 13);
    EXPECT_EQ(fieldText(stored, fieldOf(clientFields(), QStringLiteral("intpyear"))),
              QStringLiteral("10.00"));
    EXPECT_EQ(fieldText(stored, fieldOf(clientFields(), QStringLiteral("stopint"))),
              QStringLiteral("false"));
    // A blank text is written as NULL and read back as an empty string. The loaded row cannot show
    // which of the two the table holds, so the column is also read directly.
    EXPECT_TRUE(stored.add3.isEmpty());
    EXPECT_TRUE(
        db().scalar(QStringLiteral("SELECT add3 FROM client WHERE record=:r"), {{":r", record}})
            .isNull());
}

TEST_F(MasterRulesTest, DebtorNumbersAndMethodCombinations) {
    struct Case {
        const char* column;
        const char* typed;
        QString message;
    };
    // The debtor form is stricter than the client form. A whenint of 0 is refused here, where a
    // client gets 13 instead, and negative intpyear or minint4dn values bring a message instead of
    // a silent default. Blank is fine for whenint and area but not for name or code. An area of
    // 1.234 is not taken as a number; the field is a Money value, counted in hundredths.
    const std::vector<Case> cases = {
        {"whenint", "", QString()},     {"whenint", "13", QString()},
        {"whenint", "14", QString()},   {"whenint", "23", QString()},
        {"whenint", "24", QString()},   {"whenint", "31", kBadMethod},
        {"whenint", "12", kBadMethod},  {"whenint", "1x", kBadMethod},
        {"whenint", "0", kBadMethod},   {"area", "-1", kNegative},
        {"area", "", QString()},        {"intpyear", "-0.5", kNegative},
        {"minint4dn", "-2", kNegative}, {"crlimit", "-1", kNegative},
        {"terms", "-7", kNegative},     {"area", "1.234", kNotNumber},
        {"name", "", kFieldBlank},      {"code", "", kFieldBlank},
        {"mon3", "maybe", kNotFlag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " typed '" + c.typed + "'");
        DebtorRow row;
        EXPECT_EQ(enterDebtorField(db(), EditMode::Add, row, QLatin1String(c.column),
                                   QLatin1String(c.typed)),
                  c.message);
    }
    // The remaining entries go into one row and their messages are ignored; what matters is the
    // value each leaves behind. Blank whenint becomes 13 and blank dueday becomes 1.
    DebtorRow row;
    enterDebtorField(db(), EditMode::Add, row, QStringLiteral("whenint"), QString());
    EXPECT_EQ(row.whenint, 13);
    enterDebtorField(db(), EditMode::Add, row, QStringLiteral("dueday"), QString());
    EXPECT_EQ(row.dueday, 1);
    // A number above the limit is brought down to it, so 31 is kept as 28.
    enterDebtorField(db(), EditMode::Add, row, QStringLiteral("fnotice"), QStringLiteral("31"));
    EXPECT_EQ(row.fnotice, 28);
    // Blank means 0 for a debtor, while the same column on the client form falls back to 14.
    enterDebtorField(db(), EditMode::Add, row, QStringLiteral("daysb4int"), QString());
    EXPECT_EQ(row.daysb4int, 0);
    enterDebtorField(db(), EditMode::Add, row, QStringLiteral("bayno"), QStringLiteral("b12"));
    EXPECT_EQ(row.bayno, QStringLiteral("B12"));
}

// Entering a client code in add mode copies that client's defaults into the debtor. The test
// checks the copied values, that nothing beyond the announced columns moved, and that neither
// change mode nor a bad code copies anything.
TEST_F(MasterRulesTest, LeavingTheClientCodeCopiesTheClientsDefaultsInAddModeOnly) {
    // Every value to be copied has to differ from that of a new debtor. The column comparison
    // further down notices a copy by its changed text, so an equal value would look as if it had
    // not been copied.
    ClientRow client;
    client.code = QStringLiteral("OWN");
    client.name = QStringLiteral("Owner Estates");
    client.propname = QStringLiteral("Tower One");
    client.crlimit = 5000;
    client.terms = 30;
    client.daysb4int = 21;
    client.intpyear = Money::fromCents(850);
    client.whenint = 24;
    client.gracedays = 3;
    client.minint4dn = Money::fromCents(250);
    client.stopbill = true;
    client.stopint = true;
    ClientStore(db()).insert(client);

    DebtorRow added = newDebtorRow();
    added.terms = 99;  // typed before the client: overwritten
    EXPECT_EQ(
        enterDebtorField(db(), EditMode::Add, added, kDebtorClientField, QStringLiteral("OWN")),
        QString());
    // The debtor's location is filled from the client's propname, not from a field of the same
    // name.
    EXPECT_EQ(added.location, QStringLiteral("Tower One"));
    EXPECT_EQ(added.crlimit, 5000);
    EXPECT_EQ(added.terms, 30);
    EXPECT_EQ(added.daysb4int, 21);
    EXPECT_EQ(added.intpyear, Money::fromCents(850));
    EXPECT_EQ(added.whenint, 24);
    EXPECT_EQ(added.gracedays, 3);
    EXPECT_EQ(added.minint4dn, Money::fromCents(250));
    EXPECT_TRUE(added.stopbill);
    EXPECT_TRUE(added.stopint);
    // These two are not part of the copy and keep what newDebtorRow gave them.
    EXPECT_FALSE(added.usetnint);
    EXPECT_EQ(added.area, Money::fromCents(100));
    // A form shows again exactly the columns the copy may have changed.
    const DebtorRow fresh = newDebtorRow();
    QStringList copied;
    for (const RowField<DebtorRow>& def : debtorFields()) {
        if (fieldText(fresh, def) != fieldText(added, def))
            copied << QLatin1String(def.column);
    }
    QStringList announced = clientDefaultColumns();
    // Both lists are sorted because the order of the columns does not matter, just that the same
    // ones appear. A column added to the copy must therefore be added to clientDefaultColumns too,
    // with a distinct client value above.
    copied.sort();
    announced.sort();
    EXPECT_EQ(copied, announced);

    // In change mode the code is accepted but the debtor keeps its own terms: 14 from
    // newDebtorRow, not the client's 30.
    DebtorRow changed = newDebtorRow();
    EXPECT_EQ(enterDebtorField(db(), EditMode::Change, changed, kDebtorClientField,
                               QStringLiteral("OWN")),
              QString());
    EXPECT_EQ(changed.terms, 14);
    EXPECT_TRUE(changed.location.isEmpty());

    // Calls the check without entering anything. A blank code and an unknown one give different
    // problems; for the unknown one kInvalidCode takes the place of the client's name, and the
    // row's terms stay at 14.
    DebtorRow unknown = newDebtorRow();
    EXPECT_EQ(checkDebtorClientCode(db(), EditMode::Add, unknown).problem, kFieldBlank);
    unknown.clientCode = QStringLiteral("NOBODY");
    const ClientCodeCheck check = checkDebtorClientCode(db(), EditMode::Add, unknown);
    EXPECT_EQ(check.problem, kCodeNotValid);
    EXPECT_EQ(check.clientName, kInvalidCode);
    EXPECT_EQ(unknown.terms, 14);
}

TEST_F(MasterRulesTest, TheMailingAddressDefaultsToTheAddressInAddMode) {
    DebtorRow row;
    row.add1 = QStringLiteral("1 High St");
    row.add2 = QStringLiteral("Town");
    // Change mode goes first, while the mailing lines are still empty, so the refusal can come
    // from the mode alone. The result says whether the address was copied.
    EXPECT_FALSE(applyMailingDefault(EditMode::Change, row));
    EXPECT_TRUE(applyMailingDefault(EditMode::Add, row));
    EXPECT_EQ(row.mail1, QStringLiteral("1 High St"));
    EXPECT_EQ(row.mail2, QStringLiteral("Town"));
    row.mail1 = QStringLiteral("PO Box 7");
    // Mailing lines that already hold something are kept, even in add mode.
    EXPECT_FALSE(applyMailingDefault(EditMode::Add, row));
    EXPECT_EQ(row.mail1, QStringLiteral("PO Box 7"));
}

TEST_F(MasterRulesTest, ADebtorUpdateLeavesTheFieldsOfOtherFormsAlone) {
    const qint64 client = addClient(QStringLiteral("OWN"));
    const qint64 record = addDebtor(client, QStringLiteral("D1"), QStringLiteral("Tenant"));
    // Gives two columns that belong to other forms recognisable values before the debtor is
    // loaded. A save that wrote every column with defaults of its own would wipe them out.
    db().execute(QStringLiteral("UPDATE ardata SET lttrtype='3', circular=0 WHERE record=:r"),
                 {{":r", record}});
    DebtorRow row = *DebtorStore(db()).load(record);
    EXPECT_EQ(row.clientCode, QStringLiteral("OWN"));
    row.name = QStringLiteral("Renamed");
    // The array counts from 0, so index 1 is column mon2.
    row.months[1] = false;
    DebtorStore(db()).save(EditMode::Change, row, record);
    // Reads as lttrtype 3, circular 0, mon2 0, mon3 1 and then the name: the first two survived
    // the save, and the cleared month did not touch its neighbour.
    EXPECT_EQ(
        text(QStringLiteral("SELECT lttrtype || circular || mon2 || mon3 || name FROM ardata")),
        "3001Renamed");
}

TEST_F(MasterRulesTest, BillItemsMayNotPostToControlAccounts) {
    struct Case {
        const char* account;
        QString message;
    };
    // CL2 is inserted below, before the loop runs. Its code is not one of the standard ones, so
    // the refusal has to come from its account type. Lower-case "rent" is found as RENT, NONE
    // matches no account, and a blank gets its own message.
    const std::vector<Case> cases = {
        {"CL2", kControlAccount}, {"DR", kControlAccount},     {"CR", kControlAccount},
        {"CL", kControlAccount},  {"OBCTRL", kControlAccount}, {"BANK", QString()},
        {"DEPO", QString()},      {"rent", QString()},         {"NONE", kCodeNotValid},
        {"", kFieldBlank},
    };
    // A second clients' control account is allowed and still refused here.
    db().execute(QStringLiteral(
        "INSERT INTO account (code, name, actype) VALUES ('CL2', 'Clients 2', 'CL')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        BillItemRow row;
        EXPECT_EQ(enterBillItemField(db(), EditMode::Add, row, kBillItemAccountField,
                                     QLatin1String(c.account)),
                  c.message);
    }
    // The store does not refuse an unknown account code. Insert looks the code up and writes the
    // result into the row it was given, with -1 for no match.
    BillItemRow row;
    row.code = QStringLiteral("VALET");
    row.name = QStringLiteral("Valet parking");
    row.accountCode = QStringLiteral("GONE");
    BillItemStore(db()).insert(row);
    EXPECT_EQ(row.acrecno, -1);
}

TEST_F(MasterRulesTest, OnlyOneDebtorsCreditorsAndOpeningBalanceControlAccount) {
    // The stored DR account is needed for its record number: entering type DR again on that very
    // account is no second use.
    const AccountRow dr = *AccountStore(db()).findByCode(QStringLiteral("DR"));
    struct Case {
        const char* type;
        qint64 record;
        QString message;
    };
    // DR and CR are taken by accounts the fixture starts with, so a new account may not have them,
    // while CL and BK can be used again. A blank passes because it is replaced by IN, as checked
    // after the loop; ZZ is no known type.
    const std::vector<Case> cases = {
        {"DR", 0, QStringLiteral("Account type 'DR' has already been used")},
        {"CR", 0, QStringLiteral("Account type 'CR' has already been used")},
        {"DR", dr.record, QString()},
        {"CL", 0, QString()},
        {"BK", 0, QString()},
        {"", 0, QString()},
        {"ZZ", 0, QStringLiteral("Account type 'ZZ' is not valid")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AccountRow row;
        row.record = c.record;
        const EditMode mode = c.record ? EditMode::Change : EditMode::Add;
        EXPECT_EQ(
            enterAccountField(db(), mode, row, QStringLiteral("actype"), QLatin1String(c.type)),
            c.message);
    }
    AccountRow blank;
    enterAccountField(db(), EditMode::Add, blank, QStringLiteral("actype"), QString());
    EXPECT_EQ(blank.actype, QStringLiteral("IN"));
    EXPECT_TRUE(isAdjustmentTypeLayout(8000105));
    EXPECT_FALSE(isAdjustmentTypeLayout(4000005));
}

// Copies the stop flags to the debtors of one client and checks that a debtor of another client,
// D3, keeps both flags at 0.
TEST_F(MasterRulesTest, StopFlagsGoToTheClientsDebtorsOnly) {
    ClientRow client;
    client.code = QStringLiteral("OWN");
    client.stopint = true;
    client.stopbill = true;
    const qint64 own = ClientStore(db()).insert(client);
    const qint64 other = addClient(QStringLiteral("OTHER"));
    addDebtor(own, QStringLiteral("D1"), QStringLiteral("One"));
    addDebtor(own, QStringLiteral("D2"), QStringLiteral("Two"));
    addDebtor(other, QStringLiteral("D3"), QStringLiteral("Three"));

    // The result is the number of debtors updated. The first flag concerns billing and the second
    // interest: D101 is debtor D1 with stopbill 0 and stopint 1, although the client has both set.
    EXPECT_EQ(ClientStore(db()).copyStopFlagsToDebtors(own, false, true), 2);
    EXPECT_EQ(joined(db(), "SELECT code || stopbill || stopint FROM ardata ORDER BY code", {},
                     QStringLiteral(" ")),
              QStringLiteral("D101 D201 D300"));
    EXPECT_EQ(ClientStore(db()).copyStopFlagsToDebtors(own, true, false), 2);
    // Counts over the whole table, so 2 also shows that D3 was left out.
    EXPECT_EQ(integer(QStringLiteral("SELECT count(*) FROM ardata WHERE stopbill=1")), 2);

    // With neither flag changed there is nothing to ask, and the text is empty. Otherwise it names
    // the changed fields, joined by "and" when there are two.
    EXPECT_EQ(stopFlagQuestion(false, false), QString());
    EXPECT_EQ(
        stopFlagQuestion(true, true),
        QStringLiteral("You have made change(s) to the \"Stop Bill Issuance\" and \"Stop Interest "
                       "Computation\" field(s). Do you wish to update the \"Stop\" fields of all "
                       "debtors under this client?"));
    EXPECT_EQ(stopFlagQuestion(false, true),
              QStringLiteral(
                  "You have made change(s) to the \"Stop Interest Computation\" field(s). Do you "
                  "wish to update the \"Stop\" fields of all debtors under this client?"));
}

}  // namespace
