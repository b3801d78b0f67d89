#include "cli/CliOptions.h"

namespace {

bool takeValue(const QStringList& args, int& i, QString& out, CliOptions& o) {
    if (i + 1 >= args.size()) {
        o.error = QStringLiteral("%1 needs a value").arg(args.at(i));
        return false;
    }
    out = args.at(++i);
    return true;
}

bool parseMode(const QString& value, CliOptions& o) {
    const QString v = value.toLower();
    if (v == QLatin1String("realestate") || v == QLatin1String("real-estate")) {
        o.realEstate = true;
    } else if (v == QLatin1String("property") || v == QLatin1String("property-accounting")) {
        o.realEstate = false;
    } else {
        o.error = QStringLiteral("unknown mode '%1'").arg(value);
        return false;
    }
    return true;
}

}  // namespace

CliOptions CliOptions::parse(const QStringList& args) {
    CliOptions o;
    for (int i = 0; i < args.size() && o.error.isEmpty(); ++i) {
        const QString& a = args.at(i);
        QString value;
        if (a == QLatin1String("--data")) {
            takeValue(args, i, o.dataDirectory, o);
        } else if (a == QLatin1String("--mode")) {
            if (takeValue(args, i, value, o)) parseMode(value, o);
        } else if (a == QLatin1String("--user")) {
            takeValue(args, i, o.user, o);
        } else if (a == QLatin1String("--password-file")) {
            takeValue(args, i, o.passwordFile, o);
        } else if (a == QLatin1String("--force-repair")) {
            o.forceRepair = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            o.error = QStringLiteral("unknown option %1").arg(a);
        } else if (o.command.isEmpty()) {
            o.command = a;
        } else {
            o.positional << a;
        }
    }
    if (o.error.isEmpty() && o.command.isEmpty()) o.error = QStringLiteral("no command given");
    return o;
}

QString usageText() {
    return QStringLiteral(
        "usage: quillctl [--data DIR] [--mode property|realestate] [--user NAME [--password-file FILE]] "
        "COMMAND\n"
        "commands:\n"
        "  init                  create, check and seed the data directory\n"
        "  check [--force-repair] check the tables, repairing damaged ones\n"
        "  info                  one line per table: its name, a tab, its row count\n"
        "  users                 one line per user: the name, a tab, the access level\n"
        "  passwd                change the password of the --user\n"
        "Every command needs the access the program itself would ask for. When a\n"
        "module's level is below the current one, give --user NAME; its password is\n"
        "the first line of --password-file FILE, or is asked for at the terminal.\n"
        "passwd reads the new password twice: the file's second and third lines, or\n"
        "the terminal.\n"
        "exit codes: 0 done, 1 failed, 2 bad command line, 3 access refused\n");
}
