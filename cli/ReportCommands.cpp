/*
 * Writes reports to PDF or CSV files and exports the books as a journal. For a report, the options
 * are gathered into ReportArgs, tested against the report's definition, and turned into criteria
 * once the session gives the program date; prepareReport then yields the rows that the CSV or PDF
 * writer puts out. optionProblem must run before criteriaOf, which relies on its checks. Usage
 * mistakes return 2, a refusal while preparing or writing returns 1, and export returns 3 when one
 * of its further modules is denied.
 */
#include "cli/CliSupport.h"
#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "data/Session.h"
#include "reports/IncomeExpensesReport.h"
#include "reports/JournalExport.h"
#include "reports/ReportCsv.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportPreparation.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplates.h"
#include "security/AccessRules.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kUsage = 2;

// The options as typed. An empty optional means the option was not given, which optionProblem must
// be able to tell from a value that happens to equal the default.
struct ReportArgs {
    std::optional<QString> clients;
    std::optional<QString> debtors;
    std::optional<QString> refs;
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<QDate> date;
    bool separatePages = false;
    // Kept as text, so that a value other than yes or no can be refused with its own message.
    std::optional<QString> omitNegative;
    bool dueDay = false;
    std::optional<QString> days;
    bool circulars = false;
    std::optional<QString> pdf;
    std::optional<QString> csv;
};

// Reads every option whatever the report, so that one the report does not take is named by
// optionProblem and not reported as a leftover.
ReportArgs readArgs(CommandArgs& args) {
    ReportArgs r;
    r.clients = args.value(QStringLiteral("--clients"));
    r.debtors = args.value(QStringLiteral("--debtors"));
    r.refs = args.value(QStringLiteral("--refs"));
    r.from = args.date(QStringLiteral("--from"));
    r.to = args.date(QStringLiteral("--to"));
    r.date = args.date(QStringLiteral("--date"));
    r.separatePages = args.flag(QStringLiteral("--separate-pages"));
    r.omitNegative = args.value(QStringLiteral("--omit-negative"));
    r.dueDay = args.flag(QStringLiteral("--due-day"));
    r.days = args.value(QStringLiteral("--days"));
    r.circulars = args.flag(QStringLiteral("--circulars"));
    r.pdf = args.value(QStringLiteral("--pdf"));
    r.csv = args.value(QStringLiteral("--csv"));
    return r;
}

// -1 when the text is no whole number from 0 to 999.
int reminderDays(const QString& text) {
    bool ok = false;
    const int days = text.toInt(&ok);
    return ok && days >= 0 && days <= 999 ? days : -1;
}

// The options the report's dialog offers; any other is refused, not ignored.
QString optionProblem(const ReportDefinition& def, const ReportArgs& r) {
    const bool documents = def.family == ReportFamily::Documents;
    const auto refuse = [&](const char* option) {
        return QStringLiteral("report %1 takes no %2").arg(def.code).arg(QLatin1String(option));
    };
    // --clients and --refs exclude each other by the report's family, which lets criteriaOf put
    // either one into the same pair of fields.
    if (r.clients && documents)
        return refuse("--clients (documents are chosen with --refs)");
    if (r.refs && !documents)
        return refuse("--refs");
    if (r.debtors && !def.debtorRange)
        return refuse("--debtors");
    // Twelve-month reports get past this test with --from or --to; the next test then refuses
    // --to, which leaves --from as their only date.
    if ((r.from || r.to) && def.dates != DateMode::Period && def.dates != DateMode::TwelveMonths)
        return refuse(def.dates == DateMode::SingleDate ? "--from or --to (it takes --date)"
                                                        : "--from or --to");
    if (r.to && def.dates == DateMode::TwelveMonths)
        return refuse("--to");
    if (r.date && def.dates != DateMode::SingleDate)
        return refuse("--date");
    if (r.separatePages && !def.separatePage)
        return refuse("--separate-pages");
    if (r.omitNegative && def.code != module::kPrintAgeingAnalysisReport)
        return refuse("--omit-negative");
    if (r.omitNegative && *r.omitNegative != QLatin1String("yes") &&
        *r.omitNegative != QLatin1String("no"))
        return QStringLiteral("--omit-negative is yes or no");
    const bool reminders = def.family == ReportFamily::Reminders;
    if (r.dueDay && !reminders)
        return refuse("--due-day");
    if (r.days && !reminders)
        return refuse("--days");
    if (r.circulars && !reminders)
        return refuse("--circulars");
    if (r.dueDay && r.days)
        return QStringLiteral("report %1 takes --due-day or --days N, not both").arg(def.code);
    // A bad number is caught here, so criteriaOf can store what reminderDays returns without
    // looking for -1.
    if (r.days && reminderDays(*r.days) < 0)
        return QStringLiteral("--days is a whole number of days from 0 to 999");
    // The two are equal when both or neither are given, so exactly one output file gets past this
    // point.
    if (r.pdf.has_value() == r.csv.has_value())
        return QStringLiteral("report needs one of --pdf FILE or --csv FILE");
    return {};
}

// The criteria as the dialog would hold them: the program date's month
// unless dates are given, a single date as the ending date with the hidden
// starting date at the earliest date, so that any single date is a valid pair.
std::optional<ReportCriteria> criteriaOf(const ReportDefinition& def, const ReportArgs& r,
                                         const QDate& programDate) {
    ReportCriteria c = defaultCriteria(programDate);
    if (def.dates == DateMode::SingleDate)
        c.from = earliestDate();
    // A document report's references travel in the client fields: --refs 10..20 is split into
    // clientFrom and clientTo. A badly written range is the only thing that makes this function
    // return nothing, and cmdReport words its message on that.
    const std::optional<QString>& first = r.refs ? r.refs : r.clients;
    if (!splitRange(first, c.clientFrom, c.clientTo) ||
        !splitRange(r.debtors, c.debtorFrom, c.debtorTo))
        return std::nullopt;
    c.from = r.from.value_or(c.from);
    // The single date comes first, then the period's end, then the default. With --date 31 March
    // on a single-date report, the pair runs from earliestDate() to 31 March.
    c.to = r.date.value_or(r.to.value_or(c.to));
    c.separatePages = r.separatePages;
    c.omitNegativeBalances = r.omitNegative.value_or(QStringLiteral("yes")) == QLatin1String("yes");
    // The due day applies unless --days is given, so --due-day only spells out the default.
    c.reminderDueDay = !r.days;
    if (r.days)
        c.reminderDays = reminderDays(*r.days);
    c.circulars = r.circulars;
    return c;
}

QString outputPath(const CliOptions& o, const QString& file) {
    // A relative name is resolved against the caller's directory and not the process's current
    // one: out.csv asked for from /tmp becomes /tmp/out.csv. An absolute name disregards that
    // directory.
    return QFileInfo(QDir(o.callerDirectory), file).absoluteFilePath();
}

int cmdReport(const CliOptions& o) {
    CommandArgs args(o.args);
    const ReportArgs r = readArgs(args);
    const QStringList words = args.words();
    if (!args.error().isEmpty()) {
        cliErr() << "quillctl: " << args.error() << Qt::endl;
        return kUsage;
    }
    bool numeric = false;
    // Text that is no number converts to 0, so numeric is tested besides the lookup. With no word
    // or several, no lookup is made and def stays null.
    const ReportDefinition* def =
        words.size() == 1 ? findReport(words.first().toLongLong(&numeric)) : nullptr;
    if (!def || !numeric) {
        cliErr() << "quillctl: report needs one report code, one of:";
        for (const ReportDefinition& d : reportDefinitions())
            cliErr() << ' ' << d.code;
        cliErr() << Qt::endl;
        return kUsage;
    }
    if (const QString problem = optionProblem(*def, r); !problem.isEmpty()) {
        cliErr() << "quillctl: " << problem << Qt::endl;
        return kUsage;
    }
    int code = 0;
    // The report's code serves as the module code too, so each report asks for its own access.
    std::optional<CliSession> s = openCliSession(o, def->code, code);
    if (!s)
        return code;
    const ProgramState& state = s->session().state();
    std::optional<ReportCriteria> criteria = criteriaOf(*def, r, state.programDate);
    if (!criteria) {
        cliErr() << "quillctl: a code range is written FROM..TO" << Qt::endl;
        return kUsage;
    }
    // The twelve months come from the preferences; the one date given, or the
    // fiscal year's first day, is the date the report shows.
    if (def->dates == DateMode::TwelveMonths)
        criteria->from = criteria->to = r.from.value_or(fiscalYearStart(s->session().db()));
    // Tested after the defaults are filled in, because one date given alone can clash with the
    // default for the other. Equal dates must pass, as the twelve-month case sets both to the same
    // day.
    if (criteria->to < criteria->from) {
        cliErr() << "quillctl: Ending date must be later than or equal to the starting date"
                 << Qt::endl;
        return kUsage;
    }
    try {
        // The template is read before the data is prepared, as the dialog
        // reads it when it opens.
        const QString templateText =
            r.pdf ? report_templates::load(state.dataDirectory, templateFileOf(*def, *criteria))
                  : QString();
        const PreparedReport report = prepareReport(
            s->session().db(), {def->code, *criteria, state.programDate, state.companyName});
        if (r.csv) {
            const QString file = outputPath(o, *r.csv);
            writeReportCsv(report.rows(), file);
            cliOut() << file << ": " << report.rows().rows.size() << " rows" << Qt::endl;
        } else {
            const QString file = outputPath(o, *r.pdf);
            const int pages = writeReportPdf(templateText, report, file);
            cliOut() << file << ": " << report.rows().rows.size() << " rows, " << pages << " pages"
                     << Qt::endl;
        }
    } catch (const Refusal& refused) {
        cliErr() << "quillctl: " << refused.message() << Qt::endl;
        return 1;
    }
    return 0;
}

// The journal holds the debtors', the clients' and the accounts ledgers, so it
// asks for the access each of their reports asks for.
int cmdExport(const CliOptions& o) {
    CommandArgs args(o.args);
    const QStringList words = args.words();
    // The count is tested before first() is called, which needs a list that is not empty.
    if (!args.error().isEmpty() || words.size() != 2 || words.first() != QLatin1String("journal")) {
        cliErr() << "quillctl: "
                 << (args.error().isEmpty() ? QStringLiteral("export needs: journal FILE")
                                            : args.error())
                 << Qt::endl;
        return kUsage;
    }
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, module::kPrintDebtorsLedger, code);
    if (!s)
        return code;
    Database& db = s->session().db();
    // The session was opened under the debtors ledger's module, so the other two are checked here,
    // before the export starts. The first one denied ends the command with 3.
    for (const qint64 needed :
         {module::kPrintClientsLedger, module::kPrintIncomeAndExpensesReport}) {
        if (!checkModuleAccess(db, needed, s->session().state().login.accessLevel).allowed) {
            cliErr() << "quillctl: access refused (module " << needed << ")" << Qt::endl;
            return 3;
        }
    }
    try {
        const QString file = outputPath(o, words.last());
        const JournalSummary written = exportJournal(db, file);
        cliOut() << file << ": " << written.transactions << " transactions, " << written.postings
                 << " postings" << Qt::endl;
    } catch (const Refusal& refused) {
        cliErr() << "quillctl: " << refused.message() << Qt::endl;
        return 1;
    }
    return 0;
}

}  // namespace

std::vector<CliCommand> reportCommands() {
    return {
        {QStringLiteral("report"),
         QStringLiteral("report CODE [--clients A..B] [--debtors A..B] [--refs A..B] [--from D] "
                        "[--to D] [--date D] [--separate-pages] [--omit-negative yes|no] "
                        "[--due-day | --days N] [--circulars] "
                        "(--pdf FILE | --csv FILE)   "
                        "prints a report to a PDF or CSV file"),
         cmdReport},
        {QStringLiteral("export"),
         QStringLiteral("export journal FILE     writes the books as an hledger journal"),
         cmdExport}};
}
