/*
 * Lists master rows by kind and imports new ones from a JSON file. Both commands check their
 * arguments before they open a session. A listing needs one module, which is passed along when the
 * session opens; an import may need several, so it opens without one and checks the modules its
 * entries call for before any row is added. Results go to standard output as lines split by tabs,
 * errors and warnings to the error stream.
 */
#include "cli/CliLogin.h"
#include "cli/CliSupport.h"
#include "data/JsonEntries.h"
#include "data/ModuleCodes.h"
#include "data/Refusal.h"
#include "data/Session.h"
#include "masters/CodeList.h"
#include "masters/MasterImport.h"
#include "security/AccessRules.h"
#include "security/LoginAttempt.h"

#include <QDir>

namespace {

// Ties the word typed by the user to the table that is read and the module that must allow it.
struct ListedKind {
    const char* word;
    const char* table;
    qint64 module;
};

// A new kind needs a row here and its word in two texts: the message in cmdList and the usage in
// masterCommands.
constexpr ListedKind kListed[] = {
    {"clients", "client", module::kManageClients},
    {"debtors", "ardata", module::kManageDebtors},
    {"accounts", "account", module::kManageAccounts},
    {"billitems", "billitem", module::kManageBillItems},
    {"adjtypes", "adjtype", module::kManageAdjustmentTypes},
};

// Prints the reason and gives back the exit code, so a caller can return the call itself.
int usageError(const QString& problem) {
    cliErr() << "quillctl: " << problem << Qt::endl;
    return 2;
}

int cmdList(const CliOptions& o) {
    CommandArgs args(o.args);
    const QStringList words = args.words();
    if (!args.error().isEmpty())
        return usageError(args.error());
    if (words.size() != 1)
        return usageError(
            QStringLiteral("list needs one of clients, debtors, accounts, billitems, adjtypes"));
    // Stays null when no word matches. Otherwise it points into the constant table, so it remains
    // valid for the rest of the command.
    const ListedKind* kind = nullptr;
    for (const ListedKind& k : kListed) {
        if (words.first() == QLatin1String(k.word))
            kind = &k;
    }
    if (!kind)
        return usageError(QStringLiteral("cannot list %1").arg(words.first()));
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, kind->module, code);
    if (!s)
        return code;
    // Rows end in a plain newline and are flushed once after the loop, which spares a flush per
    // row on a long list.
    for (const CodeListRow& row : codeList(s->session().db(), QString::fromLatin1(kind->table)))
        cliOut() << row.code << '\t' << row.name << '\n';
    cliOut().flush();
    return 0;
}

// An import adds rows of several kinds: each kind's add module must allow it.
int checkImportAccess(Session& session, const std::vector<qint64>& modules) {
    for (qint64 m : modules) {
        const AccessVerdict verdict =
            checkModuleAccess(session.db(), m, session.state().login.accessLevel);
        // Missing and not allowed are separate answers: a missing module gives a warning, and the
        // import still goes on if the verdict allows it.
        if (verdict.missing)
            cliErr() << "warning: " << missingModuleMessage(m) << Qt::endl;
        if (!verdict.allowed) {
            cliErr() << "quillctl: " << LoginAttempt(session.db(), m).moduleLine()
                     << ": Access to this module not allowed" << Qt::endl;
            return kRefusedExitCode;
        }
    }
    return 0;
}

int cmdImport(const CliOptions& o) {
    CommandArgs args(o.args);
    const QStringList words = args.words();
    if (!args.error().isEmpty())
        return usageError(args.error());
    if (words.size() != 1)
        return usageError(QStringLiteral("import needs one FILE"));
    QJsonArray entries;
    try {
        entries = readJsonEntries(QDir(o.callerDirectory).absoluteFilePath(words.first()));
    } catch (const Refusal& e) {
        cliErr() << "quillctl: " << e.message() << Qt::endl;
        return 1;
    }
    int code = 0;
    std::optional<CliSession> s = openCliSession(o, 0, code);
    if (!s)
        return code;
    // The modules come from the entries themselves, so a file with only one kind needs only that
    // kind's right. One refused module stops the import as a whole.
    if (const int refused = checkImportAccess(s->session(), importModules(entries)))
        return refused;
    int refusedCount = 0;
    // A refused entry comes back as an outcome with its field and message, so it is listed beside
    // the saved ones.
    for (const ImportOutcome& outcome : importMasterData(s->session().db(), entries)) {
        if (outcome.saved) {
            cliOut() << "saved\t" << outcome.kind << '\t' << outcome.code << '\n';
        } else {
            ++refusedCount;
            cliOut() << "refused\t" << outcome.kind << '\t' << outcome.code << '\t' << outcome.field
                     << ": " << outcome.message << '\n';
        }
    }
    cliOut().flush();
    // Scripts can rely on 0 meaning that no entry was refused; an import saved in part gives 1.
    return refusedCount == 0 ? 0 : 1;
}

}  // namespace

std::vector<CliCommand> masterCommands() {
    return {
        {QStringLiteral("list"),
         QStringLiteral(
             "list KIND              one line per row by code: the code, a tab, the name;\n"
             "                         KIND is clients, debtors, accounts, billitems or adjtypes"),
         cmdList},
        {QStringLiteral("import"),
         QStringLiteral(
             "import FILE            add master data from a JSON array of entries; one line\n"
             "                         per entry: saved, or refused with the field and message"),
         cmdImport},
    };
}
