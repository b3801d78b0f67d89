/*
 * Runs one quillctl command line from parsing to exit code. runCli parses the options, answers
 * help and version, looks the command up in a table gathered from the subsystems, moves the
 * process into the data directory and calls the command's function. The order matters: the
 * password file's path is made absolute and the caller's directory noted before the current
 * directory changes, since the commands then take the current directory for the data directory.
 */
#include "cli/CliCommands.h"

#include "cli/CliSupport.h"
#include "data/ProgramState.h"
#include "data/RestoreJournal.h"
#include "data/Session.h"
#include "data/StoreLocation.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Each subsystem adds its commands here, defined in a file of its own.
const std::vector<CliCommand>& commands() {
    // Built on the first call and kept until the program ends, so the pointers findCommand returns
    // stay valid.
    static const std::vector<CliCommand> table = [] {
        std::vector<CliCommand> all;
        for (auto group : {systemCommands, masterCommands, documentCommands, processCommands,
                           backupCommands, migrateCommands, demoCommands, reportCommands}) {
            // The vector returned by group() lives until this loop is done, so its elements can be
            // moved out.
            for (CliCommand& c : group())
                all.push_back(std::move(c));
        }
        return all;
    }();
    return table;
}

// The name must match exactly, case included; nullptr means that there is no such command.
const CliCommand* findCommand(const QString& name) {
    for (const CliCommand& c : commands()) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

QString usageText() {
    QString text = QStringLiteral(
        "usage: quillctl [--data DIR] [--mode property|realestate] [--user NAME [--password-file "
        "FILE]]\n"
        "                [--program-date DD/MM/YYYY] COMMAND [ARGUMENTS]\n"
        "       quillctl --help | --version\n"
        "commands:\n");
    // The command lines come from the table, so a new command shows up here without a change to
    // this text.
    for (const CliCommand& c : commands())
        text += QStringLiteral("  ") + c.usage + QLatin1Char('\n');
    text += QStringLiteral(
        "Every command needs the access the program itself would ask for. When a\n"
        "module's level is below the current one, give --user NAME; its password is\n"
        "the first line of --password-file FILE, or is asked for at the terminal.\n"
        "passwd reads the new password twice: the file's second and third lines, or\n"
        "the terminal. Only init creates a data directory.\n"
        "exit codes: 0 done, 1 failed, 2 bad command line, 3 access refused, 4 verify found "
        "errors\n");
    return text;
}

// Only init may create a data directory: a mistyped --data must not quietly
// become a new, empty office.
bool useDataDirectory(const CliOptions& o) {
    const QString dir = o.dataDirectory.isEmpty() ? QDir::currentPath() : o.dataDirectory;
    // An office moved in from a server makes its files here.
    const bool creates =
        o.command == QLatin1String("init") ||
        (o.command == QLatin1String("migrate") && o.args.contains(QStringLiteral("--from")));
    // A restore broken off mid-swap may have moved quill.db aside.
    if (const QString recovered = restore_journal::recover(dir); !recovered.isEmpty())
        cliErr() << "warning: " << recovered << Qt::endl;
    // Asked after the recovery above, so that the directory is judged in its recovered state. With
    // --server the tables are elsewhere and no quill.db is needed.
    if (!creates && o.server.isEmpty() && !store_location::holdsOffice(dir)) {
        cliErr() << "quillctl: " << dir << " holds no data (no quill.db); create it with init"
                 << Qt::endl;
        return false;
    }
    // mkpath also succeeds on a directory that exists, so init can run in one made beforehand. A
    // command that may not create goes straight to setCurrent.
    if ((creates && !QDir().mkpath(dir)) || !QDir::setCurrent(dir)) {
        cliErr() << "quillctl: cannot use data directory " << dir << Qt::endl;
        return false;
    }
    return true;
}

}  // namespace

int runCli(const QStringList& arguments) {
    CliOptions o = CliOptions::parse(arguments);
    // An error goes before help: "--help --mode x" reports the unknown mode and ends with 2.
    if (o.error.isEmpty() && o.help) {
        cliOut() << usageText() << Qt::flush;
        return 0;
    }
    if (o.error.isEmpty() && o.version) {
        cliOut() << "quillctl " << kProgramVersion << Qt::endl;
        return 0;
    }
    if (!o.error.isEmpty()) {
        cliErr() << "quillctl: " << o.error << Qt::endl << usageText();
        return 2;
    }
    const CliCommand* command = findCommand(o.command);
    if (!command) {
        cliErr() << "quillctl: unknown command " << o.command << Qt::endl << usageText();
        return 2;
    }
    // Files named on the command line are relative to where it was typed.
    if (!o.passwordFile.isEmpty())
        o.passwordFile = QFileInfo(o.passwordFile).absoluteFilePath();
    o.callerDirectory = QDir::currentPath();
    if (!useDataDirectory(o))
        return 1;
    try {
        return command->run(o);
    } catch (const std::exception& e) {
        // simplified() turns line breaks and runs of spaces into single spaces, so a message of
        // several lines still prints as one.
        cliErr() << "quillctl: " << QString::fromUtf8(e.what()).simplified() << Qt::endl;
        return 1;
    }
}
