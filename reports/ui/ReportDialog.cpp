/*
 * Collects a report's criteria and sends the report to the screen, a printer or a PDF file. open()
 * first makes sure the template can be read, then runs the dialog; the constructor builds the same
 * fields for every report and hides the rows this one does not use. save() does the printing: it
 * prepares the rows from criteria(), loads the template and hands both to the chosen output. A
 * second path, opened by the format password, prepares the same data for the designer. The session
 * state supplies the program date, the directories and the flag for format access, and problems
 * along both paths arrive as Refusal and are shown as messages.
 */
#include "reports/ui/ReportDialog.h"

#include "data/AppConfig.h"
#include "data/DateUtil.h"
#include "data/ModuleCodes.h"
#include "data/PreferencesStore.h"
#include "data/Refusal.h"
#include "data/Session.h"
#include "reports/IncomeExpensesReport.h"
#include "reports/ReminderLetters.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportPageLayout.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplates.h"
#include "reports/TemplateDesign.h"
#include "reports/ui/FormatAccessDialog.h"
#include "reports/ui/ReportDesigner.h"
#include "reports/ui/ReportPreview.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/Guarded.h"
#include "ui/Hourglass.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int kDebtorLookup = lookupNumber(LookupList::Debtors);

// Every field is made whatever the report, so criteria() can read them all by name; the
// constructor and setUpCriteria() hide the rows that do not apply. The code fields look up the
// report's own list, the debtor fields the debtors.
std::vector<FieldDef> fieldsOf(const ReportDefinition& report) {
    return {
        {"codeFrom", "&Starting:", FieldKind::Text, 15, true, Editable::Always, 0, 0, 0,
         report.lookupKind},
        {"codeTo", "&Ending:", FieldKind::Text, 15, true, Editable::Always, 0, 0, 0,
         report.lookupKind},
        {"debtorFrom", "S&tarting:", FieldKind::Text, 10, true, Editable::Always, 0, 0, 0,
         kDebtorLookup},
        {"debtorTo", "Endin&g:", FieldKind::Text, 10, true, Editable::Always, 0, 0, 0,
         kDebtorLookup},
        {"dateFrom", "St&arting:", FieldKind::Date},
        {"dateTo", report.dates == DateMode::TwelveMonths ? "Fro&m:" : "En&ding:", FieldKind::Date},
        {"omitNegative", "Omit Debtors With Negative &Balances As At The Above Date",
         FieldKind::Check},
        {"dueDay", "Print Reminders &Based On Due Day To Pay", FieldKind::Check},
        {"days", "Amts. O&wed Above:", FieldKind::Number, 3, false, Editable::Always, 0, 0, 999},
        {"circulars", "Print Circ&ulars (Date Not Taken Into Account)", FieldKind::Check},
        {"output", "Output:", FieldKind::Choice},
        {"fileName", "&File:", FieldKind::Text, 100},
        {"separatePage", "Separate Pa&ge", FieldKind::Check},
        {"letterToFormat", "&Letter To Format:", FieldKind::Choice},
    };
}

QString dateGroupCaption(const ReportDefinition& report) {
    return report.dateCaption.isEmpty() ? QStringLiteral("Dates") : report.dateCaption;
}

}  // namespace

ReportDialog::ReportDialog(AppContext& ctx, const ReportDefinition& report,
                           const QString& reference, QWidget* parent)
    : FieldForm(ctx, fieldsOf(report), {}, parent), report_(report) {
    setWindowTitle(report.caption);
    printButton()->setText(QStringLiteral("&Print"));
    printButton()->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    cancelButton()->setText(QStringLiteral("Close"));

    const QDate programDate = ctx.session.state().programDate;
    const ReportCriteria defaults = defaultCriteria(programDate);
    setDate("dateFrom", defaults.from);
    setDate("dateTo", defaults.to);
    // The reference fills both ends, so the range starts out as that one code.
    setText("codeFrom", reference);
    setText("codeTo", reference);
    // The position in this list is compared with File and Printer elsewhere, so the order must be
    // kept.
    setChoices("output",
               {QStringLiteral("Screen"), QStringLiteral("Printer"), QStringLiteral("File")});
    setText("fileName", QDir::current().filePath(report.pdfName));
    // Set by hand because the connection below acts only on later changes of the output.
    widget("fileName")->setEnabled(false);
    // The file name is checked again at each change: fileProblem() finds nothing wrong with it
    // when the output is not a file, so an old complaint does not outlast the switch.
    connect(widgetAs<QComboBox>("output"), &QComboBox::currentIndexChanged, this,
            [this](int index) {
                widget("fileName")->setEnabled(index == File);
                checkField("fileName");
            });

    addHeading("codeFrom", report.rangeCaption);
    QLabel* debtors = addHeading("debtorFrom", QStringLiteral("Debtor Codes (Press F2 To Select)"));
    QLabel* dates = addHeading("dateFrom", dateGroupCaption(report));
    addHeading("output", QStringLiteral("Output Options"));
    // Headings are rows of their own, so each is hidden together with its fields or it would stand
    // over nothing.
    if (!report.debtorRange) {
        pageLayout(0)->setRowVisible(debtors, false);
        hideRow("debtorFrom");
        hideRow("debtorTo");
    }
    switch (report.dates) {
        case DateMode::None:
            pageLayout(0)->setRowVisible(dates, false);
            hideRow("dateFrom");
            hideRow("dateTo");
            break;
        case DateMode::SingleDate:
            // criteria() reads the starting date even when its row is hidden, so it gets the
            // earliest date here in place of the default set above.
            setDate("dateFrom", earliestDate());
            hideRow("dateFrom");
            break;
        case DateMode::TwelveMonths:
            setDate("dateFrom", earliestDate());
            hideRow("dateFrom");
            // For twelve months the one visible date says where they start, so it opens at the
            // start of the fiscal year.
            setDate("dateTo", fiscalYearStart(ctx.session.db()));
            break;
        case DateMode::Period:
            break;
    }
    if (!report.separatePage)
        hideRow("separatePage");
    setUpCriteria();

    // A report without dates gets no date checks, since the operator could neither see nor mend a
    // problem in a hidden row.
    if (report.dates != DateMode::None) {
        setCheck("dateFrom", [this] { return dateProblem(true); });
        setCheck("dateTo", [this] { return dateProblem(false); });
    }
    setCheck("fileName", [this] { return fileProblem(); });
    setUpFormatAccess();
    focusFirstField();
}

void ReportDialog::setUpFormatAccess() {
    // The second entry, index 1, is the one formatTemplate() takes as the circular.
    setChoices("letterToFormat", {QStringLiteral("Reminder"), QStringLiteral("Circular")});
    // The button is always made and showFormatAccess() decides whether it is seen, so access given
    // while the dialog is open needs no rebuilding.
    formatButton_ = addButton(QStringLiteral("For&mat"), "format", "document-edit",
                              [this] { formatTemplate(); });
    showFormatAccess();
}

void ReportDialog::keyPressEvent(QKeyEvent* event) {
    // The key stroke is the dialog's whether or not it asks for the password.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        event->accept();
        runGuarded(context(), [this] { askFormatAccess(); });
        return;
    }
    FieldForm::keyPressEvent(event);
}

void ReportDialog::showFormatAccess() {
    const bool granted = context().session.state().formatAccess;
    formatButton_->setVisible(granted);
    // The choice of letter needs both the access and the reminder report; other reports have a
    // single template to design.
    pageLayout(0)->setRowVisible(widget("letterToFormat"),
                                 granted && report_.code == module::kPrintReminderLettersCirculars);
}

void ReportDialog::askFormatAccess() {
    // Access once given lasts for the run, so the password is not asked for again.
    if (context().session.state().formatAccess)
        return;
    FormatAccessDialog access(context(), AppConfig::load().formatPassword, this);
    access.exec();
    // The password dialog leaves its answer in the session state, so the state is read again
    // whichever way that dialog was closed.
    showFormatAccess();
}

// Opens the designer on the chosen template with rows prepared from the criteria now in the
// dialog. A refusal at any step before that, from the template or from the preparation, is shown
// and closes the dialog.
void ReportDialog::formatTemplate() {
    const QString& dataDirectory = context().session.state().dataDirectory;
    const QString name =
        designTemplateName(report_, choice("letterToFormat") == 1 ? LetterToFormat::Circular
                                                                  : LetterToFormat::Reminder);
    QString text;
    // Filled inside the try block and used after it, hence optional; the catch returns, so it
    // holds a report when it is moved into the designer.
    std::optional<PreparedReport> data;
    try {
        Hourglass busy;
        // The template is read first, so a missing one is reported without waiting for the rows to
        // be prepared.
        text = report_templates::load(dataDirectory, name);
        const ProgramState& state = context().session.state();
        data = prepareReportRows(context().session.db(),
                                 {report_.code, criteria(), state.programDate, state.companyName});
    } catch (const Refusal& refused) {
        context().messages.error(refused.message());
        reject();
        return;
    }
    ReportDesigner designer(context(), name, text, std::move(*data), this);
    designer.exec();
    // The report prints from its own template again; when that is gone the
    // dialog cannot print and closes.
    try {
        // Only the refusal matters here and the text is dropped. The designer may have worked on
        // another template than the one checked.
        report_templates::load(dataDirectory, report_.templateFile);
    } catch (const Refusal& refused) {
        context().messages.error(refused.message());
        reject();
        return;
    }
    focusFirstField();
}

void ReportDialog::open(AppContext& ctx, qint64 code, const QString& reference, QWidget* parent) {
    // A code with no report definition opens nothing and shows no message.
    const ReportDefinition* report = findReport(code);
    if (!report)
        return;
    try {
        // Loaded only to learn whether it can be read; save() reads the text anew for each print.
        report_templates::load(ctx.session.state().dataDirectory, report->templateFile);
    } catch (const Refusal& refused) {
        ctx.messages.error(refused.message());
        return;
    }
    ReportDialog dialog(ctx, *report, reference, parent);
    // Blocks until the dialog is closed, so the dialog can live on the stack.
    dialog.exec();
}

// Sets the extra criteria for the ageing and reminder reports and hides them for the rest. Hidden
// fields keep the defaults of a fresh ReportCriteria, which is what criteria() then hands on for
// them.
void ReportDialog::setUpCriteria() {
    const bool ageing = report_.code == module::kPrintAgeingAnalysisReport;
    const bool reminders = report_.family == ReportFamily::Reminders;
    QLabel* heading = addHeading("omitNegative", QStringLiteral("Additional Criteria"));
    pageLayout(0)->setRowVisible(heading, ageing || reminders);
    const ReportCriteria defaults;
    setChecked("omitNegative", defaults.omitNegativeBalances);
    setChecked("dueDay", defaults.reminderDueDay);
    setNumber("days", defaults.reminderDays);
    setChecked("circulars", defaults.circulars);
    widgetAs<QSpinBox>("days")->setSuffix(QStringLiteral(" Days"));
    // The number of days applies only while reminders do not go by the due day, so one switches
    // the other off. The connection further down reports changes only, hence the first state is
    // set here.
    widget("days")->setEnabled(!defaults.reminderDueDay);
    if (!ageing)
        hideRow("omitNegative");
    // Leaving here also spares other reports the Control button and the two connections, which
    // serve reminders alone.
    if (!reminders) {
        hideRow("dueDay");
        hideRow("days");
        hideRow("circulars");
        return;
    }
    connect(widgetAs<QCheckBox>("dueDay"), &QCheckBox::toggled, this,
            [this](bool on) { widget("days")->setEnabled(!on); });
    connect(widgetAs<QCheckBox>("circulars"), &QCheckBox::toggled, this,
            [this](bool on) { switchLetters(on); });
    addButton(QStringLiteral("&Control"), "control", "preferences-system",
              [this] { openReminderControl(); });
}

// The letters' template is read at once, as when the dialog opened: the
// operator learns of a missing one before preparing anything.
void ReportDialog::switchLetters(bool circulars) {
    const QString name = reminderTemplate(circulars);
    try {
        // The text is not kept: save() picks the template again from the criteria, through
        // templateFileOf(). A missing one closes the dialog.
        report_templates::load(context().session.state().dataDirectory, name);
    } catch (const Refusal& refused) {
        context().messages.error(refused.message());
        reject();
    }
}

void ReportDialog::openReminderControl() {
    // An operator without the right to the letters' form gets no response from the button.
    if (context().allowed(module::kManageReminderLetterTypesAndCirculars))
        context().openLinkedForm(module::kManageReminderLetterTypesAndCirculars, 0, this);
}

void ReportDialog::hideRow(const char* name) {
    pageLayout(0)->setRowVisible(widget(name), false);
}

// Puts a bold caption on a row of its own above the named field. The row is looked up at the
// moment of the call, so headings added earlier, which push later fields down, do not upset it.
QLabel* ReportDialog::addHeading(const char* before, const QString& caption) {
    QFormLayout* form = pageLayout(0);
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(widget(before), &row, &role);
    // The label shows rich text, so the caption is escaped; a "<" or "&" in it appears as written.
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(caption.toHtmlEscaped()), this);
    form->insertRow(row, heading);
    return heading;
}

// Reads hidden fields as well as visible ones, so what setup put into a hidden field becomes part
// of the criteria.
ReportCriteria ReportDialog::criteria() const {
    ReportCriteria c;
    c.clientFrom = text("codeFrom");
    c.clientTo = text("codeTo");
    c.debtorFrom = text("debtorFrom");
    c.debtorTo = text("debtorTo");
    c.from = date("dateFrom");
    c.to = date("dateTo");
    c.separatePages = checked("separatePage");
    c.omitNegativeBalances = checked("omitNegative");
    c.reminderDueDay = checked("dueDay");
    c.reminderDays = number("days");
    c.circulars = checked("circulars");
    return c;
}

// Checks the dates when one of them is left; `startingLeft` tells which. The result is the problem
// of the field that was left, empty when there is none, and the other field is marked from the
// same comparison.
QString ReportDialog::dateProblem(bool startingLeft) {
    // The twelve months take their months from the preferences; a blank
    // date only says where they start.
    if (report_.dates == DateMode::TwelveMonths && enteredDate(text("dateTo")).blank)
        setDate("dateTo", fiscalYearStart(context().session.db()));
    // Read at every check, so limits changed while the dialog is open count at once.
    const Preferences prefer = PreferencesStore(context().session.db()).load();
    // A hidden starting date holds 01/01/1980 and is not used, so it is
    // neither checked nor marked: only the one date shown is.
    if (report_.dates == DateMode::SingleDate || report_.dates == DateMode::TwelveMonths) {
        // The one visible date is passed as both ends, a period of a single day, and only the
        // answer for the ending date is used.
        return reportDateProblems(date("dateTo"), date("dateTo"), false, prefer.date1, prefer.date2)
            .to;
    }
    const ReportDateProblems p = reportDateProblems(date("dateFrom"), date("dateTo"), startingLeft,
                                                    prefer.date1, prefer.date2);
    // The other date's mark follows the pair: it is cleared, or set by the same comparison.
    marker().set(widget(startingLeft ? "dateTo" : "dateFrom"), startingLeft ? p.to : p.from);
    // When the starting date is left, p.from goes back to the caller for that field, while p.to
    // has just marked the ending date; leaving the ending date swaps the two.
    return startingLeft ? p.from : p.to;
}

// Checks the file name only when the output is a file, and asks before an existing file is
// overwritten.
QString ReportDialog::fileProblem() {
    if (choice("output") != File)
        return {};
    const QString name = reportFileName(text("fileName"), report_.pdfName);
    // The name is written back to the field, because save() takes the file to write from there.
    setText("fileName", name);
    if (name.isEmpty())
        return QStringLiteral("Blank file name not allowed");
    // The check can run more than once for one print, so the name agreed to is remembered: a
    // second check of the same name is silent, while another existing name asks again.
    if (QFileInfo::exists(name) && name != confirmedFile_) {
        const QString question =
            QStringLiteral("File name %1 exists. Do you wish to overwrite?").arg(name);
        if (!context().messages.confirm(question))
            return QStringLiteral("File name already exists");
        confirmedFile_ = name;
    }
    return {};
}

// Runs when the operator prints. The dialog stays open afterwards, so the same criteria can be
// sent to another output.
void ReportDialog::save() {
    try {
        QString templateText;
        std::optional<PreparedReport> report;
        {
            // The inner block ends the hourglass before the preview or the printer dialog waits
            // for the operator.
            Hourglass busy;
            if (context().setStatusText)
                context().setStatusText(QStringLiteral("Extracting ..."));
            const ProgramState& state = context().session.state();
            // The rows are prepared before the template is read, and nothing is sent to an output
            // until both have succeeded.
            report = prepareReport(context().session.db(), {report_.code, criteria(),
                                                            state.programDate, state.companyName});
            if (context().setStatusText)
                context().setStatusText(QStringLiteral("Printing ..."));
            // Read again now, so that a template changed since the dialog
            // opened is the one printed.
            templateText =
                report_templates::load(state.dataDirectory, templateFileOf(report_, criteria()));
        }
        switch (choice("output")) {
            case Printer:
                printOnPrinter(templateText, *report);
                break;
            case File: {
                Hourglass busy;
                writeReportPdf(templateText, *report, text("fileName"));
                // The file now exists, so the consent is used up and the next print to the same
                // name asks again.
                confirmedFile_.clear();
                break;
            }
            default:
                preview(templateText, *report);
                break;
        }
    } catch (const Refusal& refused) {
        // Having nothing to print is an ordinary outcome and not an error. It is told apart by its
        // message text, so the refusal must carry exactly kNoReportData.
        if (refused.message() == kNoReportData)
            context().messages.information(refused.message());
        else
            context().messages.error(refused.message());
    }
    // Reached after a refusal too, since the catch above does not return; otherwise "Extracting
    // ..." would stay in the status line.
    if (context().setStatusText)
        context().setStatusText(QStringLiteral("Ready"));
}

void ReportDialog::preview(const QString& templateText, const PreparedReport& report) {
    // The name comes from the report's key, so each new preview of a report writes over its last
    // one in the private directory.
    previewFile_ = QDir(context().session.state().privateDirectory)
                       .filePath(QStringLiteral("preview-%1.pdf").arg(report_.key));
    PaintedReport painted;
    {
        // The hourglass ends with this block, before the preview window opens; `painted` is
        // declared outside because its outline is needed there.
        Hourglass busy;
        painted = renderReportPdf(templateText, report, previewFile_);
    }
    ReportPreview preview(previewFile_, report_.caption, painted.outline, this);
    preview.exec();
}

void ReportDialog::printOnPrinter(const QString& templateText, const PreparedReport& report) {
    QPrinter printer(QPrinter::HighResolution);
    // The leading :: calls the free function, which the form's own pageLayout(int) would otherwise
    // hide. The template's page is set before the print dialog, so the dialog opens with it.
    printer.setPageLayout(::pageLayout(templatePage(templateText)));
    printer.setDocName(report_.caption);
    QPrintDialog dialog(&printer, this);
    // Cancelling prints nothing and is no refusal; save() carries on and sets the status back to
    // "Ready".
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The layout is made at the size the template was written for.
    printer.setResolution(96);
    // Started only now, so the print dialog is not answered under an hourglass.
    Hourglass busy;
    paintReport(templateText, report, printer);
}
