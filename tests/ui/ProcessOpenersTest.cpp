/*
 * Checks that process forms can be reached both by module code and by menu command, and that the
 * openers refuse codes and commands that are not theirs. Each case opens a real modal form, reads
 * its caption and rejects it, so no run is carried out.
 */
#include "app/CommandTable.h"
#include "app/ui/FormOpeners.h"
#include "data/ModuleCodes.h"
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"

class ProcessOpenersTest : public UiFixture {
  protected:
    // Opens through the opener and returns the caption of the window that came up.
    template <typename Open>
    QString captionOpenedBy(Open&& open) {
        QString caption;
        // The answerer must be in place before open() is called, because a modal dialog holds that
        // call until something closes it. Rejecting the dialog lets open() return, and the caption
        // has been copied by then.
        form_test::ModalAnswerer answerer([&caption](QDialog* dialog) {
            caption = dialog->windowTitle();
            dialog->reject();
        });
        EXPECT_TRUE(open());
        return caption;
    }
};

TEST_F(ProcessOpenersTest, BrowserButtonsAndMenuCommandsOpenTheirRunForms) {
    const struct {
        qint64 module;
        const char* caption;
    } linked[] = {
        {module::kProcessBills, "Process Bills"},
        {module::kAssignBillNumbers, "Assign Bill Numbers"},
        {module::kAssignDebitNotesToInterestCharges, "Assign Debit Note Numbers"},
        {module::kProcessInterestCharges, "Compute Interest Charges"},
        {module::kManageReminderLetterTypesAndCirculars,
         "Maintain Reminder Letter Types And Circulars"},
    };
    for (const auto& c : linked) {
        EXPECT_EQ(
            captionOpenedBy([&] { return openProcessLinked(context(), c.module, 0, nullptr); }),
            QString::fromLatin1(c.caption));
    }
    const struct {
        CommandTarget target;
        const char* caption;
    } commands[] = {
        {CommandTarget::BringForward, "Bring Forward Balances"},
        {CommandTarget::VerifyRebuild, "Verify/Rebuild Ledgers"},
    };
    // A command missing from the table stops the test here, before the pointer is dereferenced.
    for (const auto& c : commands) {
        const Command* command = findCommand(c.target);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(captionOpenedBy([&] { return openProcessCommand(context(), *command, nullptr); }),
                  QString::fromLatin1(c.caption));
    }
    // Adding bills and the bill list are not periodic runs, so both openers must return false.
    EXPECT_FALSE(openProcessLinked(context(), module::kAddBills, 0, nullptr));
    EXPECT_FALSE(openProcessCommand(context(), *findCommand(CommandTarget::Bills), nullptr));
}
