/*
 * Exercises the client form in its Add, Change and Display modes: saving several clients in a row,
 * checking a field as it is left, passing stop flags on to debtors, and stepping through a list.
 * The fixture keeps the current form in form_, and its helpers act on that form, so open must come
 * before them. Rows are prepared and read back directly in the database, while changes under test
 * go through the keyboard and mouse.
 */
#include "masters/MasterMessages.h"
#include "masters/ui/ClientForm.h"
#include "tests/core/RowText.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/MasterFormHelpers.h"
#include "tests/ui/UiFixture.h"
#include "ui/FieldMarker.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using form_test::field;
using master_test::press;

class ClientFormTest : public UiFixture {
  protected:
    // Replaces the form of an earlier call, which is destroyed here, so a loop can open a new one
    // for each case.
    void open(EditMode mode, qint64 record = 0) {
        form_ = std::make_unique<ClientForm>(context(), mode, record);
        form_test::showForm(form_.get());
        form_->focusFirstField();
    }
    void retype(const char* name, const QString& text) {
        form_test::retype(form_.get(), name, text);
    }
    void click(const char* box) {
        QTest::mouseClick(field<QCheckBox>(form_.get(), box), Qt::LeftButton);
    }
    // The code doubles as the name, which is why the captions later read "Code: ASH, Name: ASH".
    qint64 addClient(const QString& code) {
        db().execute(QStringLiteral("INSERT INTO client (code, name) VALUES (:c, :c)"),
                     {{":c", code}});
        return db().lastInsertId();
    }
    void addDebtor(qint64 client, const QString& code, bool stopbill, bool stopint) {
        db().execute(QStringLiteral("INSERT INTO ardata (clrecno, code, name, stopbill, stopint) "
                                    "VALUES (:cl, :c, :c, :b, :i)"),
                     {{":cl", client}, {":c", code}, {":b", stopbill}, {":i", stopint}});
    }
    // Packs both flags into two digits, stopbill first: "10" means bills are stopped and interest
    // is not. A row that does not exist gives "missing", which no flag pair can equal.
    QString flags(const QString& table, const QString& code) {
        Query q =
            db().query(QStringLiteral("SELECT stopbill, stopint FROM %1 WHERE code=:c").arg(table),
                       {{":c", code}});
        return q.next() ? QString::number(q.boolean(0)) + QString::number(q.boolean(1))
                        : QStringLiteral("missing");
    }

    std::unique_ptr<ClientForm> form_;
};

TEST_F(ClientFormTest, AddModeSavesClientAfterClientCountingThem) {
    open(EditMode::Add);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Clients (Count: 1)"));
    EXPECT_EQ(form_->text("proptype"), QStringLiteral("BUILDING"));
    EXPECT_EQ(form_->text("intpyear"), QStringLiteral("10.00"));
    for (const QString& code : {QStringLiteral("HILL"), QStringLiteral("DALE")}) {
        retype("code", code);
        // A blank telephone number is refused, so it is typed again for each client.
        retype("tel1", QStringLiteral("555 0100"));
        press(form_.get(), "save");
    }
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Adding Clients (Count: 3)"));
    EXPECT_EQ(joined(db(), "SELECT code FROM client ORDER BY record"), QStringLiteral("HILL,DALE"));
    EXPECT_EQ(form_->text("code"), master_msg::kChangeMe);
    // After a save the form starts over: first page, placeholder code, focus on the code field.
    EXPECT_EQ(form_->pages()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form_->widget("code"));
    EXPECT_TRUE(messages().questions.empty());
}

TEST_F(ClientFormTest, LeavingAFieldAppliesItsRule) {
    addClient(QStringLiteral("TAKEN"));
    open(EditMode::Add);
    struct Case {
        const char* field;
        QString typed;
        QString problem;  // empty: valid
        QString shown;    // what the field shows afterwards when valid
    };
    // Blank or negative input is treated field by field: "-5" is an error in terms, but in
    // intpyear it is replaced by 10.00, and "-1" in daysb4int by 14. In whenint, "0" turns into 13
    // and "24" is kept, while "15" is refused.
    const std::vector<Case> cases = {
        {"code", "", master_msg::kCodeBlank, {}},
        {"code", "TAKEN", master_msg::kDuplicateCode, {}},
        {"code", "NEW", {}, "NEW"},
        {"name", " ", master_msg::kFieldBlank, {}},
        {"tel1", "", master_msg::kFieldBlank, {}},
        {"tel2", "", {}, ""},
        {"terms", "-5", master_msg::kNegative, {}},
        {"terms", "", {}, "0"},
        {"crlimit", "12,500", {}, "12,500"},
        {"netlet", "abc", master_msg::kNotNumber, {}},
        {"proptype", "shop", {}, "SHOP"},
        {"measure", "", {}, "SQ FT"},
        {"daysb4int", "-1", {}, "14"},
        {"intpyear", "-5", {}, "10.00"},
        {"minint4dn", "", {}, "1.00"},
        {"gracedays", "x", master_msg::kNotNumber, {}},
        {"whenint", "0", {}, "13"},
        {"whenint", "24", {}, "24"},
        {"whenint", "15", master_msg::kBadMethod, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed.toStdString() + "'");
        form_->moveFocus(form_->widget(c.field));
        retype(c.field, c.typed);
        EXPECT_EQ(form_->marker().reason(form_->widget(c.field)), c.problem);
        if (c.problem.isEmpty()) {
            EXPECT_EQ(form_->text(c.field), c.shown);
        }
        // All rows share one form, so a mark from an earlier row may still stand. Save is
        // therefore compared with the total number of marks, not with this row's own problem.
        EXPECT_EQ(form_->saveButton()->isEnabled(), form_->marker().count() == 0);
    }
}

TEST_F(ClientFormTest, StopFlagsGoToTheDebtorsOnlyWhenTheOperatorSaysYes) {
    struct Case {
        const char* name;
        int billClicks;
        int interestClicks;
        Answer answer;
        QString question;  // empty: none asked
        QString debtorFlags;
    };
    // Pieces of the expected question. A row joins the opening, one field name or both linked by
    // "and", and the ending.
    const QString q = QStringLiteral("\"");
    const QString tail = QStringLiteral(" field(s). Do you wish to update the ") + q +
                         QStringLiteral("Stop") + q +
                         QStringLiteral(" fields of all debtors under this client?");
    const QString bill = q + QStringLiteral("Stop Bill Issuance") + q;
    const QString interest = q + QStringLiteral("Stop Interest Computation") + q;
    const QString start = QStringLiteral("You have made change(s) to the ");
    // Only fields that were clicked are passed on. In the first row stopint is written and
    // stopbill keeps its 1, giving "11". In the second, two clicks bring the client back to 0, yet
    // the question is still asked and Yes writes that 0 to the debtors, turning "10" into "00".
    // With No the debtors keep "10".
    const std::vector<Case> cases = {
        // Debtors start with stopbill set and stopint clear, the client with both clear.
        {"interest only, yes", 0, 1, Answer::Yes, start + interest + tail, "11"},
        {"bill clicked back, yes", 2, 0, Answer::Yes, start + bill + tail, "00"},
        {"both, no", 1, 1, Answer::No, start + bill + " and " + interest + tail, "10"},
        {"none", 0, 0, Answer::Yes, {}, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Debtors go before clients because their clrecno points at client rows.
        db().execute(QStringLiteral("DELETE FROM ardata"));
        db().execute(QStringLiteral("DELETE FROM client"));
        const qint64 client = addClient(QStringLiteral("HILL"));
        addDebtor(client, QStringLiteral("D1"), true, false);
        addDebtor(client, QStringLiteral("D2"), true, false);
        messages().questions.clear();
        // Set before the save, since the question comes up while the save is running.
        messages().answer(c.answer);

        open(EditMode::Change, client);
        // The prepared client has no telephone number, and a blank one would block the save.
        retype("tel1", QStringLiteral("555"));
        for (int i = 0; i < c.billClicks; ++i)
            click("stopbill");
        // The interest box is on the second page, which must be in front before the box can be
        // clicked.
        form_->pages()->setCurrentIndex(1);
        for (int i = 0; i < c.interestClicks; ++i)
            click("stopint");
        press(form_.get(), "save");
        // Drops an answer that no question used up, so it cannot serve a later one.
        messages().answers.clear();

        EXPECT_EQ(form_->result(), QDialog::Accepted);
        EXPECT_EQ(messages().questions,
                  c.question.isEmpty() ? QStringList() : QStringList{c.question});
        // The client's own flags are saved whatever the answer was. An even number of clicks
        // leaves 0, an odd number 1.
        EXPECT_EQ(flags(QStringLiteral("client"), QStringLiteral("HILL")),
                  QString::number(c.billClicks % 2) + QString::number(c.interestClicks % 2));
        EXPECT_EQ(flags(QStringLiteral("ardata"), QStringLiteral("D1")), c.debtorFlags);
        EXPECT_EQ(flags(QStringLiteral("ardata"), QStringLiteral("D2")), c.debtorFlags);
    }
}

TEST_F(ClientFormTest, DisplayModeWalksTheBrowserListShowingBothPages) {
    const qint64 a = addClient(QStringLiteral("ASH"));
    const qint64 b = addClient(QStringLiteral("BIRCH"));
    open(EditMode::Display, a);
    form_->setNavigation({a, b});
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Displaying Clients"));
    EXPECT_FALSE(form_->saveButton()->isVisible());
    EXPECT_TRUE(field<QPushButton>(form_.get(), "nextTab")->isVisible());
    EXPECT_EQ(form_->cancelButton()->text(), QStringLiteral("Close"));
    EXPECT_FALSE(form_->widget("code")->isEnabled());
    EXPECT_EQ(form_->interestCaption(), QStringLiteral("Code: ASH, Name: ASH"));

    press(form_.get(), "nextTab");
    EXPECT_EQ(form_->pages()->currentIndex(), 1);
    auto buttons = field<QWidget>(form_.get(), "navigator")->findChildren<QToolButton*>();
    // Stops the test here if the count differs, since the next line indexes the list. The third
    // button steps from ASH to BIRCH.
    ASSERT_EQ(buttons.size(), 4);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(form_->text("code"), QStringLiteral("BIRCH"));
    // The caption must follow the record even though the second page, not the one with the code
    // field, is in front.
    EXPECT_EQ(form_->interestCaption(), QStringLiteral("Code: BIRCH, Name: BIRCH"));
}

}  // namespace
