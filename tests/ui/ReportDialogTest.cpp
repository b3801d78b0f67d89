#include "tests/ui/FormTest.h"
#include "tests/ui/UiFixture.h"

#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportTemplates.h"
#include "reports/ui/ReportDialog.h"
#include "ui/FieldMarker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

using form_test::field;
using form_test::retype;

namespace {

class ReportDialogTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        report_templates::installMissing(dataDir());
    }

    std::unique_ptr<ReportDialog> dialog(qint64 code) {
        auto d = std::make_unique<ReportDialog>(context(), *findReport(code));
        form_test::showForm(d.get());
        return d;
    }

    void addClient(const QString& code) {
        db().execute("INSERT INTO client (code, name) VALUES (:code, :name)",
                     {{":code", code}, {":name", code + " Estates"}});
    }

    static bool shown(const ReportDialog& d, const char* name) {
        return d.widget(name)->isVisibleTo(&d);
    }
};

TEST_F(ReportDialogTest, EachCodeShowsTheGroupsItTakes) {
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
        EXPECT_FALSE(d->widget("fileName")->isEnabled());
        const bool reminders = c.code == module::kPrintReminderLettersCirculars;
        EXPECT_EQ(shown(*d, "omitNegative"), c.code == module::kPrintAgeingAnalysisReport);
        EXPECT_EQ(shown(*d, "dueDay"), reminders);
        EXPECT_EQ(shown(*d, "circulars"), reminders);
        EXPECT_EQ(d->findChild<QPushButton*>("control") != nullptr, reminders);
    }
}

TEST_F(ReportDialogTest, ReminderOptionsSwitchTheLettersAndControlOpensTheLetterTypes) {
    std::vector<qint64> opened;
    context().openLinked = [&](qint64 module, qint64, QWidget*) {
        opened.push_back(module);
        return true;
    };
    const auto d = dialog(module::kPrintReminderLettersCirculars);
    EXPECT_TRUE(d->checked("dueDay"));
    EXPECT_EQ(d->number("days"), 60);
    EXPECT_FALSE(d->widget("days")->isEnabled());
    field<QCheckBox>(d.get(), "dueDay")->setChecked(false);
    EXPECT_TRUE(d->widget("days")->isEnabled());

    QTest::mouseClick(d->findChild<QPushButton*>("control"), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<qint64>{module::kManageReminderLetterTypesAndCirculars});

    QFile::remove(report_templates::path(dataDir(), QStringLiteral("repCirc.rtm")));
    field<QCheckBox>(d.get(), "circulars")->setChecked(true);
    EXPECT_EQ(messages().texts().size(), 1);
    EXPECT_TRUE(messages().texts().value(0).contains(QLatin1String("REPCIRC.RTM not found")))
        << messages().texts().join(' ').toStdString();
    EXPECT_FALSE(d->isVisible());
}

TEST_F(ReportDialogTest, DatesAreCheckedAsAPairWhenTheOperatorLeavesThem) {
    db().execute("UPDATE prefer SET date1=:d1, date2=:d2",
                 {{":d1", QDate(2024, 1, 1)}, {":d2", QDate(2024, 12, 31)}});
    struct Case {
        const char* from;
        const char* to;
        const char* left;
        const char* reason;
    };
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
        const auto d = dialog(module::kPrintDebtorsLedger);
        d->setText("dateFrom", QString::fromLatin1(c.from));
        d->setText("dateTo", QString::fromLatin1(c.to));
        retype(d.get(), c.left, d->text(c.left));
        EXPECT_EQ(d->marker().reason(d->widget(c.left)), c.reason);
        EXPECT_EQ(d->printButton()->isEnabled(), QString::fromLatin1(c.reason).isEmpty());
    }
}

TEST_F(ReportDialogTest, FileNamesGetTheirExtensionAndAnExistingOneNeedsAYes) {
    addClient("OWNER");
    const QString existing = QDir(dataDir()).filePath("taken.PDF");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto d = dialog(module::kPrintClientsList);
    field<QComboBox>(d.get(), "output")->setCurrentIndex(ReportDialog::File);
    EXPECT_TRUE(d->widget("fileName")->isEnabled());

    retype(d.get(), "fileName", QDir(dataDir()).filePath("report.pdf"));
    EXPECT_EQ(d->text("fileName"), QDir(dataDir()).filePath("report.pdf.PDF"));
    EXPECT_TRUE(d->printButton()->isEnabled());

    retype(d.get(), "fileName", existing);
    EXPECT_EQ(messages().questions.last(),
              "File name " + existing + " exists. Do you wish to overwrite?");
    EXPECT_EQ(d->marker().reason(d->widget("fileName")), "File name already exists");
    EXPECT_FALSE(d->printButton()->isEnabled());

    messages().answer(Answer::Yes);
    retype(d.get(), "fileName", existing);
    ASSERT_TRUE(d->printButton()->isEnabled());
    QTest::mouseClick(d->printButton(), Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList());
    EXPECT_GT(QFileInfo(existing).size(), 1000);
}

TEST_F(ReportDialogTest, NothingInTheRangeIsSaidAndNothingIsPrinted) {
    addClient("OWNER");
    const auto d = dialog(module::kPrintClientsList);
    d->setText("codeFrom", "NOBODY");
    d->setText("codeTo", "NOBODY");
    field<QComboBox>(d.get(), "output")->setCurrentIndex(ReportDialog::File);
    const QString file = QDir(dataDir()).filePath("none.PDF");
    d->setText("fileName", file);
    QTest::mouseClick(d->printButton(), Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList{kNoReportData});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(d->isVisible());
}

}  // namespace
