#pragma once

#include "cli/CliOptions.h"
#include "data/Startup.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>
#include <vector>

class PasswordInput;
class Session;
struct LoginState;

QTextStream& cliOut();
QTextStream& cliErr();

// Progress and start-up texts go to standard error, one line each.
StartupFeedback terminalFeedback();
// A one-line progress callback for long runs: "what: 40%".
std::function<void(int percent)> terminalProgress(const QString& what);

// Starts the program's services on the current directory (the data
// directory), with the command's program date; throws when the data cannot be opened.
StartupResult startCli(const CliOptions& options, const QStringList& switches = {});

// The program's login rule and, when module is not 0, the command's own module
// check. 0 when the command may go on, else the exit code.
int admitCli(const CliOptions& options, Session& session, PasswordInput& passwords,
             qint64 module = 0);

// What stops the business database from being opened at all, empty when it opens.
QString unopenableMainDatabase(const QString& dataDirectory, const CliOptions& options);
// The login and the module check on the system database alone, for the
// commands that must work when the business database is too damaged to open;
// says so on the error stream. 0 when the command may go on, else the exit code.
int admitOnSystemDatabase(const CliOptions& options, qint64 module, const QString& damage,
                          LoginState& login);

// Starts and logs in; returns nullopt (with exitCode set) when refused.
struct CliSession {
    StartupResult started;
    Session& session() { return *started.session; }
};
std::optional<CliSession> openCliSession(const CliOptions& options, qint64 module, int& exitCode,
                                         const QStringList& switches = {});

// The arguments after the command name: flags, valued options and plain words.
// Each command takes what it knows; whatever is left is reported as unknown.
class CommandArgs {
  public:
    explicit CommandArgs(QStringList args) : args_(std::move(args)) {}

    bool flag(const QString& name);
    // The value after the option; error() is set when the option has none.
    std::optional<QString> value(const QString& name);
    // A dd/mm/yyyy date after the option; error() is set when it is no date.
    std::optional<QDate> date(const QString& name);
    // The words that are no options, in order.
    QStringList words();
    // Empty when every argument was taken and valid.
    QString error() const;

  private:
    QStringList args_;
    QString error_;
};

// "A..B": either side may be blank, which covers everything on that side.
// False when the text is no range; nothing given leaves from and to as they are.
bool splitRange(const std::optional<QString>& text, QString& from, QString& to);

struct CliCommand {
    QString name;
    QString usage;  // one line for the usage text: "name ARGS   what it does"
    std::function<int(const CliOptions&)> run;
};

// The commands of each subsystem, each defined in its own file.
std::vector<CliCommand> systemCommands();
std::vector<CliCommand> migrateCommands();
std::vector<CliCommand> masterCommands();
std::vector<CliCommand> documentCommands();
std::vector<CliCommand> processCommands();
std::vector<CliCommand> backupCommands();
std::vector<CliCommand> demoCommands();
std::vector<CliCommand> reportCommands();
