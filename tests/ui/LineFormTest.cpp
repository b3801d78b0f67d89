/*
 * Drives the forms that add or change one line of a charge, settlement or interest document and
 * checks both the field marks and the line that Save writes. Each test hands a form a vector of
 * lines that the test itself owns, types into fields by name, and reads the marks or replaced
 * texts before saving. After Save the same vector is inspected, so it has to outlive the form.
 */
#include "debtors/ui/ChargeLineForm.h"
#include "debtors/ui/InterestLineForm.h"
#include "debtors/ui/SettlementLineForm.h"
#include "tests/ui/DocumentUiFixture.h"
#include "ui/FieldMarker.h"

namespace {

using form_test::field;
using form_test::retype;

class LineFormTest : public DocumentUiFixture {
  protected:
    void show(RecordForm* form) {
        form_test::showForm(form);
        form->focusFirstField();
    }
    // Gives the reason a field is marked with; an empty string means the field carries no mark.
    static QString mark(const FieldForm& form, const char* name) {
        return form.marker().reason(form.widget(name));
    }
};

// Runs the same entries on a bill and on a debit note, which differ in the caption and in what the
// item code does to the description.
TEST_F(LineFormTest, ChargeLinesTakeTheItemNameOnlyOnBillsAndRefuseControlAccounts) {
    struct Case {
        DocumentKind kind;
        const char* caption;
        const char* description;
    };
    const Case cases[] = {
        {DocumentKind::Bill, "Adding Bill Details (Count: 1)", "Rental Charge"},
        {DocumentKind::DebitNote, "Adding Debit Note Details (Count: 1)", "*Change Me*"},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty vector, and the caption counts the line about to be
        // added, hence "Count: 1".
        std::vector<ChargeLine> lines;
        ChargeLineForm form(context(), c.kind, EditMode::Add, lines, 0);
        show(&form);
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.caption));
        // A new line starts with its codes marked and Save disabled.
        EXPECT_EQ(mark(form, "item"), QStringLiteral("Field cannot be blank"));
        EXPECT_EQ(mark(form, "account"), QStringLiteral("Field cannot be blank"));
        EXPECT_FALSE(field<QPushButton>(&form, "save")->isEnabled());

        // The code is accepted in lower case. The item name appears beside it for both kinds, but
        // only the bill copies it into the description; the debit note keeps "*Change Me*".
        retype(&form, "item", "rent");
        EXPECT_EQ(form.text("desc"), QString::fromLatin1(c.description));
        EXPECT_EQ(field<QLabel>(&form, "itemName")->text(), QStringLiteral("Rental Charge"));
        retype(&form, "account", "DR");
        EXPECT_EQ(mark(form, "account"), QStringLiteral("Account code cannot be of control types"));
        retype(&form, "account", "XX");
        EXPECT_EQ(mark(form, "account"), QStringLiteral("Code is not valid"));
        retype(&form, "account", "RENT");
        // A typed zero is refused with a mark, while an emptied amount is replaced by 1.00, which
        // is saved as 100 cents.
        retype(&form, "amount", "0");
        EXPECT_EQ(mark(form, "amount"), QStringLiteral("Amount must be more than zero"));
        retype(&form, "amount", "");
        EXPECT_EQ(form.text("amount"), QStringLiteral("1.00"));
        // In Add mode Save appends the line and resets the fields, so the form can be read again
        // below for the next line.
        click(&form, "save");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].bitemName, QStringLiteral("Rental Charge"));
        EXPECT_EQ(lines[0].acrecno, account("RENT"));
        EXPECT_EQ(lines[0].amount, Money::fromCents(100));
        EXPECT_GT(lines[0].bitemrecno, 0);
        // The next line of the same opening starts with the defaults again.
        EXPECT_EQ(form.text("item"), QString());
        EXPECT_EQ(form.text("desc"), QStringLiteral("*Change Me*"));
    }
}

// In Change mode Save overwrites the line at the given index and closes the form. Leaving the item
// field with a new code updates the stored item name but not a description that was already there.
TEST_F(LineFormTest, ChangingALineKeepsItsDescriptionWhenTheItemIsLeftAgain) {
    std::vector<ChargeLine> lines{
        {1, "Rental Charge", "June rent", Money::fromCents(5000), account("RENT")}};
    ChargeLineForm form(context(), DocumentKind::Bill, EditMode::Change, lines, 0);
    show(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Changing Bill Details"));
    EXPECT_EQ(form.text("account"), QStringLiteral("RENT"));
    retype(&form, "item", "SERV");
    // 75 is taken as whole currency units, so the line ends up with 7500 cents.
    retype(&form, "amount", "75");
    click(&form, "save");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(lines[0].desc, QStringLiteral("June rent"));
    EXPECT_EQ(lines[0].amount, Money::fromCents(7500));
    EXPECT_EQ(lines[0].bitemName, QStringLiteral("Service Charge"));
}

// The placeholder counts as a filled field and is saved as it stands; only an emptied bill number
// is marked.
TEST_F(LineFormTest, AReceiptLineKeepsAnUneditedBillNumber) {
    std::vector<SettlementLine> lines;
    SettlementLineForm form(context(), DocumentKind::CreditNote, EditMode::Add, lines, 0);
    show(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Adding Credit Note Details (Count: 1)"));
    EXPECT_EQ(form.text("bill"), QStringLiteral("*Change Me*"));
    retype(&form, "account", "CNADJ");
    click(&form, "save");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ref, QStringLiteral("*Change Me*"));
    EXPECT_EQ(lines[0].acrecno, account("CNADJ"));
    retype(&form, "bill", "");
    EXPECT_EQ(mark(form, "bill"), QStringLiteral("Field cannot be blank"));
}

// Walks the interest form field by field, provoking each mark or default before entering the value
// that is finally saved.
TEST_F(LineFormTest, InterestLineDatesDaysAndFigures) {
    std::vector<InterestLine> lines;
    InterestLineForm form(context(), EditMode::Add, lines, 0);
    show(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Adding Interest Charges (Count: 1)"));
    EXPECT_EQ(form.date("from"), kProgramDate);
    EXPECT_EQ(form.date("to"), kProgramDate);
    EXPECT_EQ(form.text("terms"), QStringLiteral("0"));

    // TO still holds the program date, 30/06/2024, so a FROM of 15/07/2024 falls after it and is
    // marked.
    retype(&form, "from", "15/07/2024");
    EXPECT_EQ(mark(form, "from"),
              QStringLiteral("FROM date must be earlier than or equal to the TO date"));
    // Editing TO also clears the mark on FROM, since the two dates are checked as a pair. The mark
    // goes to the field just edited when the order is wrong.
    retype(&form, "to", "31/07/2024");
    EXPECT_EQ(mark(form, "from"), QString());
    EXPECT_EQ(mark(form, "to"), QString());
    retype(&form, "to", "01/07/2024");
    EXPECT_EQ(mark(form, "to"),
              QStringLiteral("TO date must be later than or equal to the FROM date"));
    retype(&form, "to", "");
    EXPECT_EQ(mark(form, "to"), QStringLiteral("Date cannot be blank"));
    retype(&form, "to", "31/07/2024");

    retype(&form, "terms", "-3");
    EXPECT_EQ(mark(form, "terms"), QStringLiteral("Amount cannot be negative"));
    // Emptied terms fall back to 0 and an emptied rate to 0.00, unlike an emptied date, which is
    // refused.
    retype(&form, "terms", "");
    EXPECT_EQ(form.text("terms"), QStringLiteral("0"));
    retype(&form, "terms", "30");
    retype(&form, "outstanding", "-1");
    EXPECT_EQ(mark(form, "outstanding"), QStringLiteral("Amount cannot be negative"));
    // The thousands separator is accepted: 1,200.00 is saved as 120000 cents.
    retype(&form, "outstanding", "1,200.00");
    retype(&form, "rate", "");
    EXPECT_EQ(form.text("rate"), QStringLiteral("0.00"));
    retype(&form, "rate", "12.5");
    retype(&form, "desc", "Interest on BL00001");
    retype(&form, "amount", "12.33");
    retype(&form, "account", "INTE");
    click(&form, "save");

    ASSERT_EQ(lines.size(), 1u);
    const InterestLine& line = lines[0];
    EXPECT_EQ(line.from, QDate(2024, 7, 15));
    EXPECT_EQ(line.to, QDate(2024, 7, 31));
    EXPECT_EQ(line.terms, 30);
    EXPECT_EQ(line.outstanding, Money::fromCents(120000));
    // The rate is held as Money with two decimals, so 12.5 becomes 1250.
    EXPECT_EQ(line.rate, Money::fromCents(1250));
    EXPECT_EQ(line.amount, Money::fromCents(1233));
    EXPECT_EQ(line.acrecno, account("INTE"));
}

}  // namespace
