#include "cli/CliCommands.h"

#include "cli/CliOptions.h"
#include "data/AppConfig.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/Startup.h"
#include "data/TableMaintenance.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <functional>
#include <map>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

StartupFeedback terminalFeedback() {
    StartupFeedback f;
    f.message = [](const QString& text) { err() << text << Qt::endl; };
    f.error = [](const QString& text) { err() << "error: " << text << Qt::endl; };
    f.warning = [](const QString& text) { err() << "warning: " << text << Qt::endl; };
    return f;
}

StartupResult start(const CliOptions& o, QStringList switches = {}) {
    StartupOptions options;
    options.dataDirectory = QDir::currentPath();
    options.programDirectory = QCoreApplication::applicationDirPath();
    options.arguments = switches;
    options.realEstate = o.realEstate;
    options.config = AppConfig::load();
    StartupResult result = runStartup(options, terminalFeedback());
    if (result.mustEnd) throw DbError(QStringLiteral("Unable to open all data files: ") + result.openError);
    return result;
}

qint64 rowCount(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong();
}

int cmdInit(const CliOptions& o) {
    if (o.realEstate) writeRealEstateMode(QDir::currentPath(), *o.realEstate);
    StartupResult r = start(o);
    Database& db = r.session->db();
    out() << "data directory: " << r.session->state().dataDirectory << Qt::endl;
    out() << "created: " << r.created.size() << " tables" << Qt::endl;
    out() << "checked: " << r.check.checked.size() << " tables, repaired " << r.check.repaired.size()
          << Qt::endl;
    for (const char* t : {"mdaccess", "mnmodcod", "proptype", "srchfld", "prefer", "mnpsmain", "account",
                          "billitem", "srchcmd", "nextnum"}) {
        out() << "rows: " << t << '\t' << rowCount(db, QString::fromLatin1(t)) << Qt::endl;
    }
    out() << "mode: " << r.session->state().modeName() << Qt::endl;
    return 0;
}

int cmdCheck(const CliOptions& o) {
    StartupResult r = start(o, o.forceRepair ? QStringList{QStringLiteral("/fr")} : QStringList{});
    table_maintenance::CheckReport report = r.check;
    if (!r.checked) report = table_maintenance::checkTables(r.session->db(), false, terminalFeedback());
    out() << "checked: " << report.checked.size() << " tables, repaired " << report.repaired.size()
          << Qt::endl;
    for (const QString& t : report.repaired) out() << "repaired: " << t << Qt::endl;
    for (const QString& t : report.failed) err() << "failed: " << t << Qt::endl;
    return report.failed.isEmpty() ? 0 : 1;
}

int cmdInfo(const CliOptions& o) {
    StartupResult r = start(o);
    for (const TableDef& t : allTables()) {
        out() << t.qname() << '\t' << rowCount(r.session->db(), t.qname()) << Qt::endl;
    }
    return 0;
}

using Command = std::function<int(const CliOptions&)>;

const std::map<QString, Command>& commands() {
    static const std::map<QString, Command> table = {
        {QStringLiteral("init"), cmdInit},
        {QStringLiteral("check"), cmdCheck},
        {QStringLiteral("info"), cmdInfo},
    };
    return table;
}

}  // namespace

int runCli(const QStringList& arguments) {
    const CliOptions o = CliOptions::parse(arguments);
    if (!o.error.isEmpty()) {
        err() << "quillctl: " << o.error << Qt::endl << usageText();
        return 2;
    }
    const auto it = commands().find(o.command);
    if (it == commands().end()) {
        err() << "quillctl: unknown command " << o.command << Qt::endl << usageText();
        return 2;
    }
    if (!o.dataDirectory.isEmpty()) {
        if (!QDir().mkpath(o.dataDirectory) || !QDir::setCurrent(o.dataDirectory)) {
            err() << "quillctl: cannot use data directory " << o.dataDirectory << Qt::endl;
            return 1;
        }
    }
    try {
        return it->second(o);
    } catch (const std::exception& e) {
        err() << "quillctl: " << QString::fromUtf8(e.what()).simplified() << Qt::endl;
        return 1;
    }
}
