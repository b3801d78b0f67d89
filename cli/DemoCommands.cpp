/*
 * Builds a demo office in an empty data directory from a single command. The options are read and
 * range-checked first, so a typing mistake is reported without opening the database. Then come the
 * login, the rights for the kinds of entry to be made, and the test that the directory is empty;
 * the build starts only when all of these pass. Bad usage, refused access and a failed build each
 * end in their own exit code.
 */
#include "cli/CliLogin.h"
#include "cli/CliSupport.h"
#include "data/DateUtil.h"
#include "data/ModuleCodes.h"
#include "data/Session.h"
#include "demo/DemoOffice.h"
#include "security/AccessRules.h"
#include "security/LoginAttempt.h"

namespace {

// Also returned when the data directory already holds data.
constexpr int kUsage = 2;
constexpr int kFailed = 1;

// Every kind of entry and run the demo makes, each under the right to make it.
constexpr qint64 kDemoModules[] = {module::kAddClients,
                                   module::kAddDebtors,
                                   module::kAddDebtorOpeningBalances,
                                   module::kAddClientOpeningBalances,
                                   module::kProcessBills,
                                   module::kAssignBillNumbers,
                                   module::kAddDebtorReceipts,
                                   module::kAddCreditNotes,
                                   module::kAddDebitNotes,
                                   module::kAddClientTransactions,
                                   module::kProcessInterestCharges,
                                   module::kAssignDebitNotesToInterestCharges};

int usageError(const QString& problem) {
    cliErr() << "quillctl: " << problem << Qt::endl;
    return kUsage;
}

// Stops at the first module that is not allowed and names just that one. cmdDemo opens its session
// with module 0, so the module rights are checked here.
int checkDemoAccess(Session& session) {
    for (qint64 m : kDemoModules) {
        if (!checkModuleAccess(session.db(), m, session.state().login.accessLevel).allowed) {
            cliErr() << "quillctl: " << LoginAttempt(session.db(), m).moduleLine()
                     << ": Access to this module not allowed" << Qt::endl;
            return kRefusedExitCode;
        }
    }
    return 0;
}

// A whole number from `low` to `high`, or the fallback when the option is not
// given; nullopt (with the reason printed) otherwise.
std::optional<qint64> count(CommandArgs& args, const QString& name, qint64 fallback, qint64 low,
                            qint64 high) {
    // An option without its value is reported through args.error(), which cmdDemo looks at once
    // all the options are read.
    const std::optional<QString> text = args.value(name);
    if (!text)
        return fallback;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    // The fallback skips this range test. "--clients 0" is refused here because 0 is below 1,
    // while leaving the option out yields 0 and is caught later in cmdDemo.
    if (!ok || value < low || value > high) {
        usageError(
            QStringLiteral("%1 takes a whole number from %2 to %3").arg(name).arg(low).arg(high));
        return std::nullopt;
    }
    return value;
}

int cmdDemo(const CliOptions& o) {
    CommandArgs args(o.args);
    const auto clients = count(args, QStringLiteral("--clients"), 0, 1, 9999);
    const auto debtors = count(args, QStringLiteral("--debtors"), 0, 1, 999999);
    const auto months = count(args, QStringLiteral("--months"), 3, 0, 120);
    const auto seed = count(args, QStringLiteral("--seed"), 1, 0, INT64_MAX);
    // These test for a missing result, not for zero: "--months 0" passes.
    if (!clients || !debtors || !months || !seed)
        return kUsage;
    if (!args.error().isEmpty())
        return usageError(args.error());
    if (*clients == 0 || *debtors == 0)
        return usageError(QStringLiteral("demo needs --clients N and --debtors M"));
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, 0, code);
    if (!s)
        return code;
    if (const int refused = checkDemoAccess(s->session()))
        return refused;
    Database& db = s->session().db();
    // This needs the open database, so it can only follow the login.
    if (!isEmptyOffice(db))
        return usageError(QStringLiteral(
            "the data directory already holds clients, debtors or documents; the demo fills an "
            "empty one"));
    DemoOptions options;
    // The limits given to count() make the casts exact: 999999 fits an int, and the seed is not
    // negative.
    options.clients = static_cast<int>(*clients);
    options.debtors = static_cast<int>(*debtors);
    // With 3 months and a program date in June, firstMonth below becomes 1 March, which leaves
    // March, April and May to work.
    options.months = static_cast<int>(*months);
    options.seed = static_cast<quint64>(*seed);
    // The last month worked is the one before the program date's.
    options.firstMonth = firstOfMonth(s->session().state().programDate).addMonths(-options.months);
    // Progress and messages go to the error stream, so standard output carries just the result
    // line.
    const RunFeedback feedback{terminalProgress(QStringLiteral("Demo office")),
                               [](const QString& text) { cliErr() << text << Qt::endl; }};
    try {
        cliOut() << buildDemoOffice(db, options, feedback).line() << Qt::endl;
    } catch (const std::exception& e) {
        cliErr() << "quillctl: the demo office stopped: " << QString::fromUtf8(e.what())
                 << Qt::endl;
        return kFailed;
    }
    return 0;
}

}  // namespace

std::vector<CliCommand> demoCommands() {
    return {{QStringLiteral("demo"),
             QStringLiteral(
                 "demo --clients N --debtors M [--months K] [--seed S]\n"
                 "                         fills an empty data directory with a demo office: "
                 "masters,\n"
                 "                         opening balances and K months of work before the "
                 "program date"),
             cmdDemo}};
}
