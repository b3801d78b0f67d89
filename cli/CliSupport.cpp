/*
 * Holds what the quillctl commands share: the output streams, the start-up and login, and the
 * reading of a command's own arguments. The usual path is openCliSession, which starts the program
 * on the current directory, checks access and hands out the session only if it was granted. When
 * the main database cannot be opened, unopenableMainDatabase tells why and admitOnSystemDatabase
 * checks access without it. CommandArgs works by removal: each call takes out what it understood,
 * so options are read first, then words, and error last.
 */
#include "cli/CliSupport.h"

#include "cli/CliLogin.h"
#include "cli/PasswordInput.h"
#include "data/AppConfig.h"
#include "data/Database.h"
#include "data/DateUtil.h"
#include "data/DbError.h"
#include "data/EmbeddedFiles.h"
#include "data/ProgramState.h"
#include "data/SecuritySeal.h"
#include "data/Session.h"
#include "data/SqliteDatabase.h"
#include "data/StoreLocation.h"
#include "reports/ReportTemplates.h"
#include "security/PasswordHash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// One stream for the whole program, made on first use. It is buffered, so text shows only after a
// flush such as Qt::endl.
QTextStream& cliOut() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& cliErr() {
    static QTextStream s(stderr);
    return s;
}

StartupFeedback terminalFeedback() {
    StartupFeedback f;
    f.message = [](const QString& text) { cliErr() << text << Qt::endl; };
    f.error = [](const QString& text) { cliErr() << "error: " << text << Qt::endl; };
    f.warning = [](const QString& text) { cliErr() << "warning: " << text << Qt::endl; };
    return f;
}

// The last step is kept inside the returned function and starts at -1, so that 0% is printed too:
// 0, 4, 9, 12 prints 0% and 12%.
std::function<void(int)> terminalProgress(const QString& what) {
    return [what, last = -1](int percent) mutable {
        // Only whole steps of ten, so a long run prints a handful of lines.
        const int step = percent / 10;
        if (step == last)
            return;
        last = step;
        cliErr() << what << ": " << percent << '%' << Qt::endl;
    };
}

// The current directory must already be the data directory.
StartupResult startCli(const CliOptions& o, const QStringList& switches) {
    StartupOptions options;
    options.dataDirectory = QDir::currentPath();
    options.server = o.server;
    options.programDirectory = QCoreApplication::applicationDirPath();
    options.arguments = switches;
    options.realEstate = o.realEstate;
    options.config = AppConfig::load();
    options.passwordHasher = hashPassword;
    StartupResult result = runStartup(options, terminalFeedback());
    // Must stay ahead of the lines below, which use the session.
    if (result.mustEnd)
        throw DbError(QStringLiteral("Unable to open all data files: ") + result.openError);
    report_templates::installMissing(result.session->state().dataDirectory);
    // Set once start-up is over, so a given date holds for the command but not for the start-up
    // itself.
    if (o.programDate.isValid())
        result.session->state().programDate = o.programDate;
    return result;
}

// The password input belongs to the caller, so a command can go on reading from it after the
// login.
int admitCli(const CliOptions& o, Session& session, PasswordInput& passwords, qint64 module) {
    return CliLogin(session, passwords, cliErr()).authorize(o.user, module);
}

// Empty means that nothing stands against opening the file, or that a server keeps the tables.
QString unopenableMainDatabase(const QString& dataDirectory, const CliOptions& o) {
    if (!o.server.isEmpty() || !store_location::serverOf(dataDirectory).isEmpty())
        return {};  // a server answers for its own tables when the session opens
    return embedded_files::problem(Session::mainFile(dataDirectory));
}

int admitOnSystemDatabase(const CliOptions& o, qint64 module, const QString& damage,
                          LoginState& login) {
    const QString dir = QDir::currentPath();
    const QString system = Session::systemFile(dir);
    cliErr() << "warning: " << Session::mainFile(dir) << " cannot be opened (" << damage
             << "); access is checked against " << system << " alone" << Qt::endl;
    if (!QFileInfo::exists(system)) {
        cliErr() << "quillctl: " << system << " is missing too; access cannot be checked"
                 << Qt::endl;
        return 1;
    }
    // Set before the system database is opened, as this path does not go through startCli.
    security_seal::setKey(security_seal::keyFor(AppConfig::load().tablePassword));
    // The database and the password input end with this function; what the caller keeps is the
    // login it passed in.
    SqliteDatabase db(QStringLiteral(":memory:"), system);
    PasswordInput passwords(o.passwordFile);
    return CliLogin(db, login, passwords, cliErr()).authorize(o.user, module);
}

std::optional<CliSession> openCliSession(const CliOptions& o, qint64 module, int& exitCode,
                                         const QStringList& switches) {
    CliSession s{startCli(o, switches)};
    PasswordInput passwords(o.passwordFile);
    // Set to 0 on success as well. On a refusal the session is closed as this function returns.
    exitCode = admitCli(o, s.session(), passwords, module);
    if (exitCode != 0)
        return std::nullopt;
    return s;
}

// Removes every repeat, so a flag given twice is not reported by error() as unknown.
bool CommandArgs::flag(const QString& name) {
    return args_.removeAll(name) > 0;
}

// An absent option and one without its value both give nullopt; only error() tells them apart.
// Just the first occurrence is taken, so a second "--from" is left over and reported as unknown.
std::optional<QString> CommandArgs::value(const QString& name) {
    const qsizetype at = args_.indexOf(name);
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= args_.size()) {
        // Taken out even without a value; the stored message already covers it.
        args_.removeAt(at);
        if (error_.isEmpty())
            error_ = QStringLiteral("%1 needs a value").arg(name);
        return std::nullopt;
    }
    const QString v = args_.at(at + 1);
    args_.remove(at, 2);
    return v;
}

std::optional<QDate> CommandArgs::date(const QString& name) {
    const std::optional<QString> text = value(name);
    if (!text)
        return std::nullopt;
    const QDate d = parseDisplayDate(*text);
    if (!d.isValid()) {
        if (error_.isEmpty())
            error_ = QStringLiteral("%1 needs a date dd/mm/yyyy, not '%2'").arg(name, *text);
        return std::nullopt;
    }
    return d;
}

// Must follow the calls of value() and date(), or an option's value would be taken for a word.
// Only "--" marks an option here, so "-x" counts as a word.
QStringList CommandArgs::words() {
    QStringList plain;
    for (const QString& a : args_) {
        if (!a.startsWith(QLatin1String("--")))
            plain << a;
    }
    for (const QString& w : plain)
        args_.removeOne(w);
    return plain;
}

// The first stored error goes before leftovers, of which only the first is named.
QString CommandArgs::error() const {
    if (!error_.isEmpty())
        return error_;
    if (!args_.isEmpty())
        return QStringLiteral("unknown argument %1").arg(args_.first());
    return {};
}

// No text is a valid range and leaves both ends untouched. "a100..b200" gives A100 and B200,
// "..b200" an empty start, and text without ".." returns false.
bool splitRange(const std::optional<QString>& text, QString& from, QString& to) {
    if (!text)
        return true;
    const qsizetype dots = text->indexOf(QLatin1String(".."));
    if (dots < 0)
        return false;
    from = text->left(dots).trimmed().toUpper();
    to = text->mid(dots + 2).trimmed().toUpper();
    return true;
}
