/*
 * Runs the office's batch processes: billing, number assignment, interest, bringing balances
 * forward and ledger verification. Each command reads its options, has argumentProblem judge them,
 * opens a session under the module code of its process, and only then fills in the defaults that
 * depend on the program date. The run itself goes through runReported, which turns refusals and
 * database errors into a message and exit code 1. Usage mistakes return 2, and a session that does
 * not open returns the code that openCliSession set.
 */
#include "cli/CliSupport.h"
#include "data/DateUtil.h"
#include "data/DbError.h"
#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "data/Session.h"
#include "processes/BillingRun.h"
#include "processes/BringForward.h"
#include "processes/InterestRun.h"
#include "processes/LedgerCheck.h"
#include "processes/NumberAssignment.h"

namespace {

constexpr int kUsage = 2;
constexpr int kFailed = 1;
// Verification ran to the end and found errors.
constexpr int kErrorsFound = 4;

// The arguments of a run: parsed by the command, then checked once for
// leftovers and for the confirmation a terminal cannot ask for.
int argumentProblem(const CommandArgs& args, bool confirmed) {
    if (!args.error().isEmpty()) {
        cliErr() << "quillctl: " << args.error() << Qt::endl;
        return kUsage;
    }
    if (!confirmed) {
        cliErr() << "quillctl: this run changes the data; confirm it with --yes" << Qt::endl;
        return kUsage;
    }
    return 0;
}

// Gives a run progress on the terminal under the title passed in; the second member stays empty.
RunFeedback runFeedback(const QString& what) {
    return {terminalProgress(what), {}};
}

// Passes the run's own exit code through. Only Refusal and DbError are caught here; other
// exceptions leave the command. The callers build the run object inside the callable too, so that
// a throw from its constructor is reported in the same way.
template <typename Run>
int runReported(Run&& run) {
    try {
        return run();
    } catch (const Refusal& e) {
        cliErr() << "quillctl: " << e.message() << Qt::endl;
        return kFailed;
    } catch (const DbError& e) {
        cliErr() << "quillctl: " << e.message() << Qt::endl;
        return kFailed;
    }
}

int cmdBillRun(const CliOptions& o) {
    CommandArgs args(o.args);
    const std::optional<QDate> date = args.date(QStringLiteral("--date"));
    const bool keep = args.flag(QStringLiteral("--keep-unassigned"));
    const bool yes = args.flag(QStringLiteral("--yes"));
    if (const int bad = argumentProblem(args, yes))
        return bad;
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, module::kProcessBills, code);
    if (!s)
        return code;
    // The program date is known only once the session is open, so the default is taken here and
    // not while parsing.
    const QDate billDate = date.value_or(s->session().state().programDate);
    return runReported([&] {
        BillingRun run(s->session().db(), runFeedback(QStringLiteral("Process Bills")));
        // The flag is turned round on the way: with --keep-unassigned the second argument is
        // false, without it true.
        cliOut() << run.run(billDate, !keep).message << Qt::endl;
        return 0;
    });
}

int cmdAssign(const CliOptions& o) {
    CommandArgs args(o.args);
    const bool yes = args.flag(QStringLiteral("--yes"));
    const QStringList words = args.words();
    if (const int bad = argumentProblem(args, yes))
        return bad;
    // The count is tested first, so words[0] is read only when there is exactly one word.
    if (words.size() != 1 ||
        (words[0] != QLatin1String("bills") && words[0] != QLatin1String("interest"))) {
        cliErr() << "quillctl: assign needs bills or interest" << Qt::endl;
        return kUsage;
    }
    // The one word settles both the kind of document and the module whose access is asked:
    // interest gives DebitNote and kAssignDebitNotesToInterestCharges.
    const bool bills = words[0] == QLatin1String("bills");
    const DocumentKind kind = bills ? DocumentKind::Bill : DocumentKind::DebitNote;
    int code = 0;
    std::optional<CliSession> s = openCliSession(
        o, bills ? module::kAssignBillNumbers : module::kAssignDebitNotesToInterestCharges, code);
    if (!s)
        return code;
    return runReported([&] {
        NumberAssignment run(
            s->session().db(),
            runFeedback(QStringLiteral("Assign %1 Numbers").arg(assignmentNoun(kind))));
        cliOut() << run.run(kind).message << Qt::endl;
        return 0;
    });
}

int cmdInterestRun(const CliOptions& o) {
    CommandArgs args(o.args);
    InterestRunOptions options;
    const std::optional<QDate> from = args.date(QStringLiteral("--from"));
    const std::optional<QDate> to = args.date(QStringLiteral("--to"));
    // The ranges are split while the options are read, but the results are kept and judged only
    // after argumentProblem, so that a wrong option is told before a badly written range.
    const bool clients =
        splitRange(args.value(QStringLiteral("--clients")), options.clientFrom, options.clientTo);
    const bool debtors =
        splitRange(args.value(QStringLiteral("--debtors")), options.debtorFrom, options.debtorTo);
    options.clearUnassignedFirst = !args.flag(QStringLiteral("--keep-unassigned"));
    const bool yes = args.flag(QStringLiteral("--yes"));
    if (const int bad = argumentProblem(args, yes))
        return bad;
    if (!clients || !debtors) {
        cliErr() << "quillctl: a code range is written FROM..TO" << Qt::endl;
        return kUsage;
    }
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, module::kProcessInterestCharges, code);
    if (!s)
        return code;
    options.programDate = s->session().state().programDate;
    // Each end of the window has its own default. On a program date of 17 May, --from 5 May alone
    // gives 5 May to 17 May, and --to 10 May alone gives firstOfMonth's date to 10 May.
    options.windowStart = from.value_or(firstOfMonth(options.programDate));
    options.windowEnd = to.value_or(options.programDate);
    return runReported([&] {
        InterestRun run(s->session().db(), runFeedback(QStringLiteral("Compute Interest Charges")));
        cliOut() << run.run(options).message << Qt::endl;
        return 0;
    });
}

int cmdBringForward(const CliOptions& o) {
    CommandArgs args(o.args);
    BringForwardOptions options;
    const std::optional<QDate> cutOff = args.date(QStringLiteral("--cutoff"));
    options.singleTotal = args.flag(QStringLiteral("--single-total"));
    const std::optional<QString> reference = args.value(QStringLiteral("--reference"));
    const bool yes = args.flag(QStringLiteral("--yes"));
    if (const int bad = argumentProblem(args, yes))
        return bad;
    // Refused before the session opens, rather than running with a reference that the chosen mode
    // was not asked to use.
    if (reference && !options.singleTotal) {
        cliErr() << "quillctl: --reference goes with --single-total" << Qt::endl;
        return kUsage;
    }
    if (reference)
        options.reference = *reference;
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, module::kPerformYearEndProcessing, code);
    if (!s)
        return code;
    // An explicit --cutoff wins; otherwise defaultCutOff derives the date from the program date.
    options.cutOff = cutOff.value_or(defaultCutOff(s->session().state().programDate));
    return runReported([&] {
        BringForward run(s->session().db(), runFeedback(QStringLiteral("Bring Forward Balances")));
        cliOut() << run.run(options).message << Qt::endl;
        return 0;
    });
}

int cmdVerify(const CliOptions& o) {
    CommandArgs args(o.args);
    LedgerCheckOptions options;
    options.rebuild = args.flag(QStringLiteral("--rebuild"));
    // The form asks for no YES here: its check boxes are the confirmation.
    args.flag(QStringLiteral("--yes"));
    // Passing true skips the test for --yes, so only a parse error can stop the command here.
    if (const int bad = argumentProblem(args, true))
        return bad;
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, module::kVerifyRebuildLedgers, code);
    if (!s)
        return code;
    return runReported([&] {
        // The last argument is a callback: each line the check hands over goes to standard output,
        // ahead of the closing message.
        LedgerCheck run(s->session().db(), runFeedback(QStringLiteral("Verify/Rebuild Ledgers")),
                        [](const QString& line) { cliOut() << line << Qt::endl; });
        const LedgerCheckResult result = run.run(options);
        cliOut() << result.message << Qt::endl;
        // Errors in the ledgers are a result and not a failure of the run. The message is printed
        // either way, and a script can tell this 4 from the 1 that runReported returns.
        return result.errorsFound ? kErrorsFound : 0;
    });
}

}  // namespace

std::vector<CliCommand> processCommands() {
    return {
        {QStringLiteral("bill-run"),
         QStringLiteral(
             "bill-run [--date D] [--keep-unassigned] --yes   raise the month's unassigned bills"),
         cmdBillRun},
        {QStringLiteral("assign"),
         QStringLiteral(
             "assign bills|interest --yes   number and post unassigned bills or debit notes"),
         cmdAssign},
        {QStringLiteral("interest-run"),
         QStringLiteral("interest-run [--from D] [--to D] [--clients A..B] [--debtors A..B] "
                        "[--keep-unassigned] "
                        "--yes   compute interest charges"),
         cmdInterestRun},
        {QStringLiteral("bring-forward"),
         QStringLiteral("bring-forward [--cutoff D] [--single-total [--reference TEXT]] --yes   "
                        "bring forward balances"),
         cmdBringForward},
        {QStringLiteral("verify"),
         QStringLiteral("verify [--rebuild]         verify (and rebuild) the ledgers; exit 4 when "
                        "errors are found"),
         cmdVerify},
    };
}
