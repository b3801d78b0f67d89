/*
 * Works the report dialog as an operator would: picks a range, dates and output, leaves fields,
 * and prints, previews or redesigns. Most tests get a dialog for a report code from dialog(), fill
 * its fields by name, then look at the messages, the marker's reason, the print button and the
 * files written. Where a check made on leaving a field matters, the value goes in through retype;
 * setText only places it. Modal dialogs are answered by a timer queued before the call that opens
 * them.
 */
#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"

#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplates.h"
#include "reports/ui/FormatAccessDialog.h"
#include "reports/ui/ReportDesigner.h"
#include "reports/ui/ReportDialog.h"
#include "reports/ui/ReportPreview.h"
#include "ui/FieldMarker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using form_test::field;
using form_test::retype;

namespace {

class ReportDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Comes after the base set-up, and gives the tests template files under dataDir() that
        // they can delete or redesign.
        report_templates::installMissing(dataDir());
    }

    // The code must belong to a defined report, since the result of findReport is dereferenced
    // directly. The caller owns the dialog, which is already shown when it is returned.
    std::unique_ptr<ReportDialog> dialog(qint64 code) {
        auto d = std::make_unique<ReportDialog>(context(), *findReport(code));
        form_test::showForm(d.get());
        return d;
    }

    void addClient(const QString& code) {
        db().execute("INSERT INTO client (code, name) VALUES (:code, :name)",
                     {{":code", code}, {":name", code + " Estates"}});
    }

    // Asks whether the widget would be visible if the dialog were, so the answer depends on what
    // the dialog hides and not on the state of its window.
    static bool shown(const ReportDialog& d, const char* name) {
        return d.widget(name)->isVisibleTo(&d);
    }
};

TEST_F(ReportDialogTest, EachCodeShowsTheGroupsItTakes) {
    // One row per report: the flags say which groups of fields it shows. The client range is
    // expected for each of them and so has no flag.
    struct Case {
        qint64 code;
        const char* caption;
        bool debtors, dateFrom, dateTo, separatePage;
    };
    const std::vector<Case> cases = {
        {module::kPrintClientsList, "Print Client List", false, false, false, true},
        {module::kPrintDebtorsList, "Print Debtors' List", true, false, false, true},
        {module::kPrintDebtorsLedger, "Print Debtors' Ledger", true, true, true, true},
        {module::kPrintAgeingAnalysisReport, "Print Debtors' Ageing Analysis", true, false, true,
         true},
        {module::kPrintReminderLettersCirculars, "Print Reminder Letters/Circulars", true, false,
         true, false},
        {module::kPrintDebtorReceipts, "Print Receipts", false, false, false, false},
        {module::kPrintDebitNotesForInterestCharges, "Print Interest Debit Notes", false, false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto d = dialog(c.code);
        EXPECT_EQ(d->windowTitle(), c.caption);
        EXPECT_TRUE(shown(*d, "codeFrom"));
        EXPECT_EQ(shown(*d, "debtorFrom"), c.debtors);
        EXPECT_EQ(shown(*d, "dateFrom"), c.dateFrom);
        EXPECT_EQ(shown(*d, "dateTo"), c.dateTo);
        EXPECT_EQ(shown(*d, "separatePage"), c.separatePage);
        // The file name stays disabled until the output is switched to a file.
        EXPECT_FALSE(d->widget("fileName")->isEnabled());
        const bool reminders = c.code == module::kPrintReminderLettersCirculars;
        EXPECT_EQ(shown(*d, "omitNegative"), c.code == module::kPrintAgeingAnalysisReport);
        EXPECT_EQ(shown(*d, "dueDay"), reminders);
        EXPECT_EQ(shown(*d, "circulars"), reminders);
        // The control button is looked up and not tested for visibility, because the other reports
        // are expected not to have one at all.
        EXPECT_EQ(d->findChild<QPushButton*>("control") != nullptr, reminders);
    }
}

TEST_F(ReportDialogTest, ReminderOptionsSwitchTheLettersAndControlOpensTheLetterTypes) {
    std::vector<qint64> opened;
    // Replaces the opening of a linked module with a record of its code, so the click can be
    // checked without another form.
    context().openLinked = [&](qint64 module, qint64, QWidget*) {
        opened.push_back(module);
        return true;
    };
    const auto d = dialog(module::kPrintReminderLettersCirculars);
    EXPECT_TRUE(d->checked("dueDay"));
    EXPECT_EQ(d->number("days"), 60);
    EXPECT_FALSE(d->widget("days")->isEnabled());
    // While the due day option is on, the days are fixed at 60 and cannot be edited; switching it
    // off hands the field to the operator.
    field<QCheckBox>(d.get(), "dueDay")->setChecked(false);
    EXPECT_TRUE(d->widget("days")->isEnabled());

    QTest::mouseClick(d->findChild<QPushButton*>("control"), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<qint64>{module::kManageReminderLetterTypesAndCirculars});

    // The template is removed only after the dialog is open, so it is the switch to circulars that
    // finds it missing. One message is shown and the dialog closes.
    QFile::remove(report_templates::path(dataDir(), QStringLiteral("repCirc.rtm")));
    field<QCheckBox>(d.get(), "circulars")->setChecked(true);
    EXPECT_EQ(messages().texts().size(), 1);
    EXPECT_TRUE(messages().texts().value(0).contains(QLatin1String("REPCIRC.RTM not found")))
        << messages().texts().join(' ').toStdString();
    EXPECT_FALSE(d->isVisible());
}

TEST_F(ReportDialogTest, DatesAreCheckedAsAPairWhenTheOperatorLeavesThem) {
    // Limits entry dates to the year 2024, which makes 01/01/2025 the first day outside the range.
    db().execute("UPDATE prefer SET date1=:d1, date2=:d2",
                 {{":d1", QDate(2024, 1, 1)}, {":d2", QDate(2024, 12, 31)}});
    struct Case {
        const char* from;
        const char* to;
        const char* left;
        const char* reason;
    };
    // The first two cases hold the same reversed pair; only the field being left differs, and it
    // decides both the wording and which field is marked. The last case is a valid pair and must
    // leave no reason.
    const std::vector<Case> cases = {
        {"01/06/2024", "31/05/2024", "dateTo",
         "Ending date must be later than or equal to the starting date"},
        {"01/06/2024", "31/05/2024", "dateFrom",
         "Starting date must be earlier than or equal to the ending date"},
        {"01/06/2024", "", "dateTo", "Date cannot be blank"},
        {"01/06/2024", "01/01/2025", "dateTo", "Date is not within the allowed entry date range"},
        {"01/06/2024", "30/06/2024", "dateTo", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " leaving " + c.left);
        // A new dialog for each case keeps a mark left by one pair of dates from affecting the
        // next.
        const auto d = dialog(module::kPrintDebtorsLedger);
        d->setText("dateFrom", QString::fromLatin1(c.from));
        d->setText("dateTo", QString::fromLatin1(c.to));
        // Both dates are in place before the field is retyped with its own text, so the check runs
        // on the finished pair without changing it.
        retype(d.get(), c.left, d->text(c.left));
        EXPECT_EQ(d->marker().reason(d->widget(c.left)), c.reason);
        // Printing is possible exactly when the field that was left has no reason against it.
        EXPECT_EQ(d->printButton()->isEnabled(), QString::fromLatin1(c.reason).isEmpty());
    }
}

TEST_F(ReportDialogTest, FileNamesGetTheirExtensionAndAnExistingOneNeedsAYes) {
    addClient("OWNER");
    const QString existing = QDir(dataDir()).filePath("taken.PDF");
    {
        // The inner block closes the file before the dialog meets it. It is left empty, so a size
        // above 1000 bytes at the end can only come from the report.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto d = dialog(module::kPrintClientsList);
    field<QComboBox>(d.get(), "output")->setCurrentIndex(ReportDialog::File);
    EXPECT_TRUE(d->widget("fileName")->isEnabled());

    // The extension is matched in capitals: "report.pdf" does not count as having one and becomes
    // "report.pdf.PDF".
    retype(d.get(), "fileName", QDir(dataDir()).filePath("report.pdf"));
    EXPECT_EQ(d->text("fileName"), QDir(dataDir()).filePath("report.pdf.PDF"));
    EXPECT_TRUE(d->printButton()->isEnabled());

    // Without a Yes the existing name is marked and printing is blocked.
    retype(d.get(), "fileName", existing);
    EXPECT_EQ(messages().questions.last(),
              "File name " + existing + " exists. Do you wish to overwrite?");
    EXPECT_EQ(d->marker().reason(d->widget("fileName")), "File name already exists");
    EXPECT_FALSE(d->printButton()->isEnabled());

    // The answer has to be set before the name is retyped, since the question comes up during that
    // check.
    messages().answer(Answer::Yes);
    retype(d.get(), "fileName", existing);
    // A click on a disabled button does nothing, so the test stops here instead of failing later
    // on the file size.
    ASSERT_TRUE(d->printButton()->isEnabled());
    QTest::mouseClick(d->printButton(), Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList());
    EXPECT_GT(QFileInfo(existing).size(), 1000);
}

TEST_F(ReportDialogTest, NothingInTheRangeIsSaidAndNothingIsPrinted) {
    addClient("OWNER");
    const auto d = dialog(module::kPrintClientsList);
    // A client does exist, but the range from NOBODY to NOBODY leaves it out, so the report has no
    // rows.
    d->setText("codeFrom", "NOBODY");
    d->setText("codeTo", "NOBODY");
    field<QComboBox>(d.get(), "output")->setCurrentIndex(ReportDialog::File);
    const QString file = QDir(dataDir()).filePath("none.PDF");
    d->setText("fileName", file);
    QTest::mouseClick(d->printButton(), Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList{kNoReportData});
    // The empty range must be noticed before the output file is created, and the dialog stays open
    // so that the range can be corrected.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(d->isVisible());
}

// The format password dialog, answered as the operator types it.
void answerFormatAccess(const QString& typed) {
    // Must be called before the key press that opens the dialog. That press does not return while
    // the modal dialog is open, and the zero timer fires inside the dialog's own event loop. The
    // text is captured by value because this function has returned by then.
    QTimer::singleShot(0, [typed] {
        auto* access = qobject_cast<FormatAccessDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->windowTitle(), "Report Format Access Control");
        QWidget* password = access->widget("password");
        // The dialog is made the active window first, as a widget in an inactive window does not
        // get the keyboard focus.
        QApplication::setActiveWindow(access);
        password->setFocus();
        QTest::keyClicks(password, typed);
        // Enter in the one field answers and closes the dialog.
        QTest::keyClick(password, Qt::Key_Return);
        EXPECT_FALSE(access->isVisible());
    });
}

TEST_F(ReportDialogTest, FormatIsShownOnlyAfterTheExactPasswordAndStaysForTheRun) {
    const auto reminders = dialog(module::kPrintReminderLettersCirculars);
    EXPECT_FALSE(reminders->formatButton()->isVisibleTo(reminders.get()));
    EXPECT_FALSE(shown(*reminders, "letterToFormat"));

    ASSERT_TRUE(QTest::qWaitForWindowActive(reminders.get()));
    // The first try differs from the accepted one only in the case of its letters, and must leave
    // both the session flag and the button as they were.
    answerFormatAccess("PLOVER");
    QTest::keyClick(reminders->widget("codeFrom"), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_FALSE(session().state().formatAccess);
    EXPECT_FALSE(reminders->formatButton()->isVisibleTo(reminders.get()));

    answerFormatAccess("plover");
    QTest::keyClick(reminders->widget("codeFrom"), Qt::Key_F10, Qt::ShiftModifier);
    // The grant is kept in the session state and not in this dialog, which is why the client list
    // opened later shows its format button at once.
    EXPECT_TRUE(session().state().formatAccess);
    EXPECT_TRUE(reminders->formatButton()->isVisibleTo(reminders.get()));
    EXPECT_TRUE(shown(*reminders, "letterToFormat"));
    // Granted once: a second Shift+F10 asks nothing.
    QTest::keyClick(reminders->widget("codeFrom"), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const auto list = dialog(module::kPrintClientsList);
    EXPECT_TRUE(list->formatButton()->isVisibleTo(list.get()));
    // The choice of letter belongs to the reminders report, so having format access does not bring
    // it up elsewhere.
    EXPECT_FALSE(shown(*list, "letterToFormat"));
}

TEST_F(ReportDialogTest, TheDesignerSavesOnlyAValidTemplateAndTheNextPrintUsesIt) {
    addClient("OWNER");
    // Grants access directly, so that this test does not go through the password dialog.
    session().state().formatAccess = true;
    const auto d = dialog(module::kPrintClientsList);
    // The text before the redesign, kept to show that the valid save really changed the stored
    // template.
    const QString original = report_templates::load(dataDir(), "repClist.rtm");
    QString title;
    // Queued before formatTemplate(), which returns only when the designer is closed. The locals
    // captured by reference are therefore still alive while this runs.
    QTimer::singleShot(0, [&] {
        auto* designer = qobject_cast<ReportDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        title = designer->windowTitle();
        designer->refreshPreview();
        EXPECT_GE(designer->previewPages(), 1);
        EXPECT_GT(designer->fieldTree()->topLevelItemCount(), 2);

        // The body section is opened and never closed. The preview reports the line, and saving
        // has to refuse the text and leave the stored template alone.
        designer->editor()->setPlainText("<p>{{#body}}\nunclosed</p>");
        designer->refreshPreview();
        EXPECT_TRUE(designer->problemLabel()->text().startsWith("line "));
        EXPECT_FALSE(designer->saveTemplate());

        designer->editor()->setPlainText("<p>{{#body}}Owners{{/body}}</p>");
        QTreeWidgetItem* code = designer->fieldTree()->topLevelItem(0)->child(0);
        designer->fieldTree()->setCurrentItem(code);
        // Item views take mouse events on their viewport, and visualItemRect gives its position in
        // the same coordinates.
        QTest::mouseClick(designer->fieldTree()->viewport(), Qt::LeftButton, {},
                          designer->fieldTree()->visualItemRect(code).center());
        EXPECT_TRUE(designer->editor()->toPlainText().contains("{{"));
        // A phrase that is easily found again in the printed PDF.
        designer->editor()->setPlainText("<p>{{#body}}Redesigned for owners{{/body}}</p>");
        EXPECT_TRUE(designer->saveTemplate());
        // Closes the designer so that formatTemplate() can return; the template saved just before
        // stays saved.
        designer->reject();
    });
    d->formatTemplate();
    EXPECT_EQ(title, "QUILL Property Report Writer - repClist.rtm");
    // The one message comes from the refused save; the successful one says nothing.
    EXPECT_EQ(messages().texts().size(), 1);
    EXPECT_TRUE(messages().texts().value(0).startsWith("The template is not saved: line "));
    EXPECT_NE(report_templates::load(dataDir(), "repClist.rtm"), original);
    EXPECT_TRUE(d->isVisible());

    field<QComboBox>(d.get(), "output")->setCurrentIndex(ReportDialog::File);
    const QString file = QDir(dataDir()).filePath("designed.PDF");
    d->setText("fileName", file);
    QTest::mouseClick(d->printButton(), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(file));
    QProcess text;
    // Needs the pdftotext program on the path; the "-" sends the text to standard output instead
    // of a file.
    text.start("pdftotext", {file, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Redesigned for owners"));
}

TEST_F(ReportDialogTest, ThePreviewListsTheReportsHeadingsWithTheirPages) {
    // Three clients with one debtor each, so every client makes a heading and every debtor adds
    // one "Tenant" to search for.
    for (int i = 0; i < 3; ++i) {
        addClient(QStringLiteral("OWNER%1").arg(i));
        db().execute(
            "INSERT INTO ardata (clrecno, code, name) "
            "SELECT record, :code, 'Tenant' FROM client WHERE code=:client",
            {{":code", QStringLiteral("T%1").arg(i)},
             {":client", QStringLiteral("OWNER%1").arg(i)}});
    }
    const ReportDefinition& def = *findReport(module::kPrintDebtorsList);
    ReportCriteria criteria;
    // Starts each client on a new page, which is what lets heading i be expected on page i,
    // counted from 0.
    criteria.separatePages = true;
    const PreparedReport report =
        prepareReport(db(), {def.code, criteria, QDate(2024, 6, 30), "HARBOUR"});
    const QString file = QDir(dataDir()).filePath("outline.pdf");
    const PaintedReport painted =
        renderReportPdf(report_templates::load(dataDir(), def.templateFile), report, file);
    // Stops the test here on a wrong count, because the loop below indexes the outline directly.
    ASSERT_EQ(painted.outline.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(painted.outline[size_t(i)].page, i);
        EXPECT_TRUE(painted.outline[size_t(i)].title.contains(QStringLiteral("OWNER%1").arg(i)));
    }
    ReportPreview preview(file, def.caption, painted.outline);
    form_test::showForm(&preview);
    EXPECT_EQ(preview.outline()->topLevelItemCount(), 3);
    // The search ignores case: "tenant" finds the three debtors stored as "Tenant".
    EXPECT_EQ(preview.findAll("tenant"), 3);
    EXPECT_EQ(preview.results()->count(), 3);
    // Clicks the third heading, whose client is on the third page, so the preview must move to
    // page 2 counted from 0.
    QTest::mouseClick(
        preview.outline()->viewport(), Qt::LeftButton, {},
        preview.outline()->visualItemRect(preview.outline()->topLevelItem(2)).center());
    EXPECT_EQ(preview.currentPage(), 2);
}

TEST_F(ReportDialogTest, OwnersReportsCheckOnlyTheDateTheyShowAndPrint) {
    // A fiscal year starting in month 7 of 2024 is what makes 1 July 2024 the default date further
    // down.
    db().execute("UPDATE prefer SET date1=:d1, date2=:d2, fiscal1=7, curryear=2024",
                 {{":d1", QDate(2024, 1, 1)}, {":d2", QDate(2024, 12, 31)}});
    addClient("OWNER");
    db().execute(
        "INSERT INTO ardata (clrecno, code, name) "
        "VALUES ((SELECT record FROM client WHERE code='OWNER'), 'T1', 'Tenant One')");
    db().execute(
        "INSERT INTO arledger (arprecno, ref, date, amt, trantype, tranrecno) "
        "VALUES ((SELECT record FROM ardata WHERE code='T1'), 'B1', '2024-06-02', "
        "50000, 'BL', 0)");

    const auto outstanding = dialog(module::kPrintOutstandingAccounts);
    EXPECT_FALSE(shown(*outstanding, "dateFrom"));
    retype(outstanding.get(), "dateTo", "30/06/2024");
    // The starting date is hidden on this report, so it must not be marked: the operator could
    // neither see the reason nor correct it.
    EXPECT_FALSE(outstanding->marker().isMarked(outstanding->widget("dateFrom")));
    EXPECT_EQ(outstanding->marker().reason(outstanding->widget("dateTo")), "");
    field<QComboBox>(outstanding.get(), "output")->setCurrentIndex(ReportDialog::File);
    const QString file = QDir(dataDir()).filePath("os.PDF");
    retype(outstanding.get(), "fileName", file);
    ASSERT_TRUE(outstanding->printButton()->isEnabled());
    QTest::mouseClick(outstanding->printButton(), Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList());
    EXPECT_GT(QFileInfo(file).size(), 1000);

    // The twelve months start at the fiscal year; a blank date goes back there.
    const auto incexp = dialog(module::kPrintIncomeAndExpensesReport);
    EXPECT_FALSE(shown(*incexp, "dateFrom"));
    EXPECT_EQ(incexp->date("dateTo"), QDate(2024, 7, 1));
    // The ledger marks a blank date as an error; here the default comes back and printing stays
    // possible.
    retype(incexp.get(), "dateTo", "");
    EXPECT_EQ(incexp->date("dateTo"), QDate(2024, 7, 1));
    EXPECT_TRUE(incexp->printButton()->isEnabled());
}

}  // namespace
