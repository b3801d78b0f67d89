/*
 * Works the preferences dialog as an operator would and checks it against the single-row use of
 * the prefer table. Fields are retyped and left with Tab, which makes the dialog judge them; the
 * marker then holds a reason for a bad field, and Save stays disabled while one is marked. After
 * Save or Escape the tests read the columns back with stored. Real-estate mode, set in the session
 * before the dialog is built, hides the second tab and the fiscal year fields.
 */
#include "data/StoreLocation.h"
#include "shell/PreferenceRules.h"
#include "shell/ui/PreferencesDialog.h"
#include "tests/ui/UiFixture.h"
#include "ui/DateField.h"
#include "ui/FieldMarker.h"
#include "ui/LookupDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

// The same text is expected on either date field, depending on which of the two was left last.
const std::string kOrder = "Starting date must be earlier than or equal to the ending date";

class PreferencesDialogTest : public UiFixture {
  protected:
    // The window is made active so that focus really moves between fields; their checks depend on
    // it.
    static void open(PreferencesDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }

    // The field a caption's access key leads to.
    static QWidget* fieldOf(PreferencesDialog& dialog, const QString& caption) {
        // The caption is compared with its ampersand included, so callers pass "Company N&umber:"
        // rather than the text seen on screen.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() == caption)
                return label->buddy();
        }
        // A plain ADD_FAILURE is used because the ASSERT macros cannot return from a function that
        // yields a value. The null result is not usable by retype.
        ADD_FAILURE() << "no caption " << caption.toStdString();
        return nullptr;
    }

    // Selects the old content, deletes it, types the new text and leaves with Tab. Delete is a
    // step of its own so that an empty text really blanks the field. Line edits and spin boxes
    // share no selectAll, hence the two casts.
    static void retype(QWidget* field, const QString& text) {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        if (auto* spin = qobject_cast<QSpinBox*>(field))
            spin->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // An empty result means the field carries no mark.
    static std::string reason(PreferencesDialog& dialog, QWidget* field) {
        return dialog.marker().reason(field).toStdString();
    }

    // The column name is placed in the SQL text because a bound parameter can stand only for a
    // value. Results are compared as text, so a year reads "2000" and a date "2012-01-01".
    std::string stored(const char* column) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM prefer").arg(QLatin1String(column)))
            .toString()
            .toStdString();
    }

    // Preferences keep an account's record number, not its code, so expected values go through
    // this lookup.
    qint64 account(const char* code) { return accountRecordOf(db(), QString::fromLatin1(code)); }
};

TEST_F(PreferencesDialogTest, ReversedAllowedDatesKeepSaveDisabled) {
    PreferencesDialog dialog(context());
    open(dialog);
    DateField* first = dialog.firstDateField();
    DateField* last = dialog.lastDateField();
    EXPECT_EQ(last->text().toStdString(), "31/12/2012");
    ASSERT_TRUE(dialog.saveButton()->isEnabled());

    // 01/01/2013 lies after the ending date 31/12/2012. The dates are typed as bare digits,
    // without separators.
    retype(first, QStringLiteral("01012013"));
    EXPECT_EQ(reason(dialog, first), kOrder);
    EXPECT_EQ(reason(dialog, last), "");
    EXPECT_FALSE(dialog.saveButton()->isEnabled());

    // The ending date is unchanged, yet leaving it moves the mark here from the starting date: the
    // pair is reported on one field at a time.
    retype(last, QStringLiteral("31122012"));
    EXPECT_EQ(reason(dialog, first), "");
    EXPECT_EQ(reason(dialog, last), kOrder);
    EXPECT_FALSE(dialog.saveButton()->isEnabled());

    retype(last, QString());
    EXPECT_EQ(reason(dialog, last), "Date cannot be blank");

    // 31/12/2013 is later than 01/01/2013, so the order is right again and no mark may linger on
    // either field.
    retype(last, QStringLiteral("31122013"));
    EXPECT_EQ(dialog.marker().count(), 0);
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
}

TEST_F(PreferencesDialogTest, AccountCodesShowTheNameOrTheReason) {
    struct Case {
        const char* typed;
        std::string name;
        std::string reason;
    };
    // A control account is found and its name shown, but it is still refused. An unknown code puts
    // "Invalid code" in the name's place, a blank one leaves the name empty, and lower-case input
    // finds the account.
    const Case cases[] = {
        {"cl", "Clients' Control", "Account code cannot be of control types"},
        {"NOSUCH", "Invalid code", "Code is not valid"},
        {"", "", "Field cannot be blank"},
        {"depo", "Deposits", ""},
    };
    context().pickCode = [this](int list, const QString& start, QWidget* parent) {
        return chooseFromLookup(context(), static_cast<LookupList>(list), start, parent);
    };
    PreferencesDialog dialog(context());
    open(dialog);
    // The account fields sit on the second tab, which must be in front before they can take the
    // focus.
    dialog.tabs()->setCurrentIndex(1);
    QLineEdit* bank = dialog.accountField(DefaultAccount::Bank);
    EXPECT_EQ(bank->text().toStdString(), "BANK");
    EXPECT_EQ(dialog.accountNameLabel(DefaultAccount::Bank)->text().toStdString(), "Bank Account");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        retype(bank, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.accountNameLabel(DefaultAccount::Bank)->text().toStdString(), c.name);
        EXPECT_EQ(reason(dialog, bank), c.reason);
        // Save is enabled exactly when the case expects no reason, and must recover after the
        // refused codes before it.
        EXPECT_EQ(dialog.saveButton()->isEnabled(), c.reason.empty());
    }
}

TEST_F(PreferencesDialogTest, SaveWritesTheEditsToTheRow) {
    PreferencesDialog dialog(context());
    open(dialog);
    retype(fieldOf(dialog, QStringLiteral("Company N&umber:")), QStringLiteral("777-Q"));
    // Blanking the year does not leave it empty: it falls to 2000, and that value is what Save
    // stores.
    retype(dialog.currentYearField(), QString());
    EXPECT_EQ(dialog.currentYearField()->value(), 2000);
    retype(dialog.fiscalMonthField(), QStringLiteral("7"));

    QTest::mouseClick(dialog.nextTabButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.tabs()->currentIndex(), 1);
    retype(fieldOf(dialog, QStringLiteral("&Receipt:")), QStringLiteral("RC"));
    retype(dialog.accountField(DefaultAccount::Bank), QStringLiteral("DEPO"));
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored("conumber"), "777-Q");
    EXPECT_EQ(stored("curryear"), "2000");
    EXPECT_EQ(stored("fiscal1"), "7");
    EXPECT_EQ(stored("rctprefix"), "RC");
    // Columns whose fields were not touched, here the bill prefix, the first date and the interest
    // account, must come through the save unchanged.
    EXPECT_EQ(stored("billprefix"), "BL");
    EXPECT_EQ(stored("date1"), "2012-01-01");
    EXPECT_EQ(stored("defbankrecno"), std::to_string(account("DEPO")));
    EXPECT_EQ(stored("defintrecno"), std::to_string(account("INTE")));
}

TEST_F(PreferencesDialogTest, ANumberingThatCannotFitADocumentNumberKeepsSaveDisabled) {
    PreferencesDialog dialog(context());
    open(dialog);
    QTest::mouseClick(dialog.nextTabButton(), Qt::LeftButton);
    QWidget* prefix = fieldOf(dialog, QStringLiteral("&Receipt:"));
    // The prefix has 10 characters and is accepted with the padding in force at this point.
    retype(prefix, QStringLiteral("RECEIPT-NO"));
    EXPECT_EQ(reason(dialog, prefix), "");
    // Only the padding changes, but the mark goes to the prefix: 10 characters plus 9 digits make
    // 19, over the limit of 15.
    retype(dialog.leftPadField(NumberedKind::Receipt), QStringLiteral("9"));
    EXPECT_EQ(reason(dialog, prefix),
              "Numbers such as RECEIPT-NO000000001 are longer than 15 characters");
    EXPECT_FALSE(dialog.saveButton()->isEnabled());

    // 10 + 5 = 15 is exactly the limit and still allowed.
    retype(dialog.leftPadField(NumberedKind::Receipt), QStringLiteral("5"));
    EXPECT_EQ(reason(dialog, prefix), "");
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored("rctprefix"), "RECEIPT-NO");
    EXPECT_EQ(stored("rctlpad"), "5");
}

TEST_F(PreferencesDialogTest, SaveKeepsACounterAnotherWorkstationDrew) {
    PreferencesDialog dialog(context());
    open(dialog);
    {
        // A second connection plays the other workstation and changes the counter after the dialog
        // has loaded its values. The block closes it before Save.
        const std::unique_ptr<Database> other =
            store_location::open(session().state().dataDirectory, session().state().server);
        other->execute(QStringLiteral("UPDATE prefer SET billnextno=105"));
    }
    retype(fieldOf(dialog, QStringLiteral("Company N&umber:")), QStringLiteral("777-Q"));
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Writing back the number loaded at opening would lose the 105 and hand out bill numbers
    // twice.
    EXPECT_EQ(stored("billnextno"), "105");
    EXPECT_EQ(stored("conumber"), "777-Q");
}

TEST_F(PreferencesDialogTest, CancelDiscardsTheEdits) {
    PreferencesDialog dialog(context());
    open(dialog);
    retype(fieldOf(dialog, QStringLiteral("Company N&umber:")), QStringLiteral("777-Q"));
    retype(dialog.accountField(DefaultAccount::Interest), QStringLiteral("DEPO"));
    // Escape closes the dialog as rejected, so neither the text nor the account choice may reach
    // the row.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(stored("conumber"), "12345-X");
    EXPECT_EQ(stored("defintrecno"), std::to_string(account("INTE")));
}

TEST_F(PreferencesDialogTest, RealEstateModeHidesNumberingAndFiscalYear) {
    // Built before the mode is switched on, for comparison: it keeps its second tab afterwards, so
    // the mode counts at construction. This dialog is never shown, which is why it is asked for
    // tab flags and size hints rather than isVisible().
    PreferencesDialog full(context());
    session().state().realEstateMode = true;
    PreferencesDialog shrunk(context());
    open(shrunk);
    EXPECT_TRUE(full.tabs()->isTabVisible(1));
    EXPECT_FALSE(shrunk.tabs()->isTabVisible(1));
    EXPECT_FALSE(shrunk.nextTabButton()->isVisible());
    EXPECT_FALSE(shrunk.fiscalMonthField()->isVisible());
    EXPECT_FALSE(shrunk.currentYearField()->isVisible());
    // The caption must go together with its field, or a label would stand beside nothing.
    EXPECT_FALSE(fieldOf(shrunk, QStringLiteral("Current &Year:"))->isVisible());
    EXPECT_TRUE(shrunk.firstDateField()->isVisible());
    EXPECT_LT(shrunk.sizeHint().height(), full.sizeHint().height());
}

TEST_F(PreferencesDialogTest, F2PicksAnAccountFromTheList) {
    context().pickCode = [this](int list, const QString& start, QWidget* parent) {
        return chooseFromLookup(context(), static_cast<LookupList>(list), start, parent);
    };
    PreferencesDialog dialog(context());
    open(dialog);
    dialog.tabs()->setCurrentIndex(1);
    QLineEdit* bank = dialog.accountField(DefaultAccount::Bank);
    QString startedOn;
    // Scheduled before F2 is pressed, because that key press blocks inside the lookup's own event
    // loop; the timer fires there and finds the lookup as the active modal window.
    QTimer::singleShot(0, [&] {
        auto* lookup = qobject_cast<LookupDialog*>(QApplication::activeModalWidget());
        if (!lookup) {
            ADD_FAILURE() << "no lookup dialog";
            return;
        }
        // Read before any typing, to show that the list opens on the code already in the field.
        startedOn = lookup->currentKey();
        // Typing in the grid searches as it goes: "dep" lands on DEPO, and Return picks it.
        QTest::keyClicks(lookup->grid(), QStringLiteral("dep"));
        QTest::keyClick(lookup->grid(), Qt::Key_Return);
    });
    dialog.tabs()->setCurrentIndex(1);
    bank->setFocus();
    QTest::keyClick(bank, Qt::Key_F2);
    EXPECT_EQ(startedOn.toStdString(), "BANK");
    EXPECT_EQ(bank->text().toStdString(), "DEPO");
    EXPECT_EQ(dialog.accountNameLabel(DefaultAccount::Bank)->text().toStdString(), "Deposits");
}

}  // namespace

namespace {

// The hidden default accounts of real-estate mode cannot block Save, and
// saving leaves them as they were.
TEST_F(PreferencesDialogTest, RealEstateModeSavesDespiteAMissingHiddenAccount) {
    // Stored before the dialog is built, so the bad account is what it loads.
    db().execute(QStringLiteral("UPDATE prefer SET defbankrecno=999999"));
    session().state().realEstateMode = true;
    PreferencesDialog dialog(context());
    open(dialog);
    retype(fieldOf(dialog, QStringLiteral("Company N&umber:")), QStringLiteral("RE-1"));
    ASSERT_TRUE(dialog.saveButton()->isEnabled());
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored("conumber"), "RE-1");
    // The unusable number is kept as it was, neither cleared nor replaced by a default.
    EXPECT_EQ(stored("defbankrecno"), "999999");
}

}  // namespace
