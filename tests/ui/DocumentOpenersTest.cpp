/*
 * Opens each document command through openDocumentCommand and compares the title of the dialog
 * that comes up with the expected caption. The dialog runs inside that call, so the answerer's
 * timer has to record its title and reject it before the loop can go on.
 */
#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"

namespace {

class DocumentOpenersTest : public UiFixture {};

TEST_F(DocumentOpenersTest, EachCommandOpensItsListAndOthersAreLeftAlone) {
    struct Case {
        CommandTarget target;
        const char* caption;
    };
    const Case cases[] = {
        {CommandTarget::Bills, "Manage Bills"},
        {CommandTarget::Receipts, "Manage Receipts"},
        {CommandTarget::CreditNotes, "Manage Credit Notes"},
        {CommandTarget::DebitNotes, "Manage Debit Notes"},
        {CommandTarget::InterestCharges, "Manage Interest Charges"},
        {CommandTarget::DebtorOpeningBalances, "Manage Debtor Opening Balances"},
        {CommandTarget::ClientOpeningBalances, "Manage Client Opening Balances"},
        {CommandTarget::ClientTransactions, "Maintain Client Transactions"},
    };
    QStringList opened;
    form_test::ModalAnswerer answerer([&opened](QDialog* dialog) {
        opened << dialog->windowTitle();
        dialog->reject();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Command* command = findCommand(c.target);
        ASSERT_NE(command, nullptr);
        EXPECT_TRUE(openDocumentCommand(context(), *command, nullptr));
        // If the first command opens no dialog, the list is still empty, and an empty string is
        // compared instead of calling last() on it.
        EXPECT_EQ(opened.size() > 0 ? opened.last() : QString(), QString::fromLatin1(c.caption));
    }
    // A command outside the table gives false, and neither it nor the eight before it may show a
    // message.
    EXPECT_FALSE(
        openDocumentCommand(context(), *findCommand(CommandTarget::BringForward), nullptr));
    EXPECT_TRUE(messages().shown.empty());
}

}  // namespace
