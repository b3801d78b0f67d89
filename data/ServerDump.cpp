#include "data/ServerDump.h"

#include "data/DbError.h"
#include "data/PgDatabase.h"

#include <QProcess>
#include <QStringList>

namespace server_dump {

namespace {

// The arguments go to the tool as they are, never through a shell, so a URL
// or a file name cannot become a command. A tool never asks for a password:
// there may be no terminal to ask on, and a missing one fails with its reason.
void run(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForStarted(-1)) {
        throw DbError(QStringLiteral("Cannot run %1 (PostgreSQL's client tools): %2")
                          .arg(program, tool.errorString()));
    }
    tool.waitForFinished(-1);
    const QString said = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    if (tool.exitStatus() != QProcess::NormalExit) {
        throw DbError(QStringLiteral("%1 ended abnormally%2")
                          .arg(program, said.isEmpty() ? QString() : QStringLiteral(": ") + said));
    }
    if (tool.exitCode() != 0) {
        throw DbError(QStringLiteral("%1 failed (exit code %2)%3")
                          .arg(program)
                          .arg(tool.exitCode())
                          .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said));
    }
}

}  // namespace

void write(Database& db, const QString& file) {
    auto* server = dynamic_cast<PgDatabase*>(&db);
    if (!server)
        throw DbError(QStringLiteral("%1 is kept on no server").arg(db.location()));
    run(QStringLiteral("pg_dump"),
        {QStringLiteral("--no-password"), QStringLiteral("--format=custom"),
         QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
         QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + server->url()});
}

void restore(const QString& url, const QString& file) {
    run(QStringLiteral("pg_restore"),
        {QStringLiteral("--no-password"), QStringLiteral("--single-transaction"),
         QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"),
         QStringLiteral("--no-privileges"), QStringLiteral("--dbname=") + url, file});
}

}  // namespace server_dump
