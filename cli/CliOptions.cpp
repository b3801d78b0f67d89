#include "cli/CliOptions.h"

#include "data/DateUtil.h"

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
            if (takeValue(args, i, value, o))
                parseMode(value, o);
        } else if (a == QLatin1String("--user")) {
            takeValue(args, i, o.user, o);
        } else if (a == QLatin1String("--password-file")) {
            takeValue(args, i, o.passwordFile, o);
        } else if (a == QLatin1String("--program-date")) {
            if (takeValue(args, i, value, o)) {
                o.programDate = parseDisplayDate(value);
                if (!o.programDate.isValid())
                    o.error = QStringLiteral("--program-date needs a date dd/mm/yyyy, not '%1'")
                                  .arg(value);
            }
        } else if (o.command.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            o.command = a;
        } else if (o.command.isEmpty()) {
            o.error = QStringLiteral("unknown option %1").arg(a);
        } else {
            o.args << a;
        }
    }
    if (o.error.isEmpty() && o.command.isEmpty())
        o.error = QStringLiteral("no command given");
    return o;
}
