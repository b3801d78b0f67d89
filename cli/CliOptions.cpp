/*
 * Turns quillctl's command line into a CliOptions. The program's options are first moved in front
 * of the command, QCommandLineParser then reads them, and the words that remain after the
 * command's name are kept for the command. Nothing is printed here: a problem is left as text in
 * error, which the caller must look at before it uses the other fields.
 */
#include "cli/CliOptions.h"

#include "data/DateUtil.h"

#include <QCommandLineParser>

namespace {

// One set of definitions serves both the reordering and the parser, so the two agree on the names.
struct GlobalOptions {
    QCommandLineOption data{QStringLiteral("data"), QStringLiteral("The office's data directory."),
                            QStringLiteral("DIR")};
    QCommandLineOption server{
        QStringLiteral("server"),
        QStringLiteral("The PostgreSQL server keeping the office's tables (postgresql://HOST/DB); "
                       "init records it in the data directory's quill.ini."),
        QStringLiteral("URL")};
    QCommandLineOption mode{QStringLiteral("mode"),
                            QStringLiteral("The edition: property or realestate."),
                            QStringLiteral("MODE")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("The user to log in as."),
                            QStringLiteral("NAME")};
    QCommandLineOption passwordFile{QStringLiteral("password-file"),
                                    QStringLiteral("The file whose first line is the password."),
                                    QStringLiteral("FILE")};
    QCommandLineOption programDate{QStringLiteral("program-date"),
                                   QStringLiteral("The program date; today when not given."),
                                   QStringLiteral("DD/MM/YYYY")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows the commands and options.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the program's version.")};

    void addTo(QCommandLineParser& parser) const {
        parser.addOptions({data, server, mode, user, passwordFile, programDate, help, version});
    }

    // An option that takes a value must be in this list as well as in addTo, or it is not
    // recognised after the command. Only the bare "--data" matches: "--data=DIR" carries its value
    // in the same word, so no following word has to move with it.
    bool takesValue(const QString& arg) const {
        for (const QCommandLineOption* o :
             {&data, &server, &mode, &user, &passwordFile, &programDate}) {
            if (arg == QLatin1String("--") + o->names().constFirst())
                return true;
        }
        return false;
    }
};

// Scripts also write the program's options after the command ("backup FILE
// --user NAME"): they are moved in front of it, the command's own stay.
QStringList optionsFirst(const QStringList& args, const GlobalOptions& g) {
    // For example "backup a.zip --user ANNA --overwrite" becomes "--user ANNA backup a.zip
    // --overwrite": the user moves with its value, and the flag stays because a command word was
    // already seen.
    QStringList program, command;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (g.takesValue(a)) {
            program << a;
            // The value moves along unexamined, so that it is not taken for the command.
            if (i + 1 < args.size())
                program << args.at(++i);
        } else if (command.isEmpty() && a.startsWith(QLatin1Char('-'))) {
            // Options without a value count as the program's only before the command; a "--help"
            // after it is left to the command.
            program << a;
        } else {
            command << a;
        }
    }
    return program + command;
}

// Upper and lower case are alike, but the error quotes the value as typed. Without --mode this is
// not called and realEstate stays unset, which differs from false.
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

void takeValues(const QCommandLineParser& parser, const GlobalOptions& g, CliOptions& o) {
    o.dataDirectory = parser.value(g.data);
    o.server = parser.value(g.server);
    o.user = parser.value(g.user);
    o.passwordFile = parser.value(g.passwordFile);
    // Stops at a bad mode, so that an error in the date cannot replace the one already set.
    if (parser.isSet(g.mode) && !parseMode(parser.value(g.mode), o))
        return;
    if (parser.isSet(g.programDate)) {
        const QString value = parser.value(g.programDate);
        o.programDate = parseDisplayDate(value);
        if (!o.programDate.isValid())
            o.error = QStringLiteral("--program-date needs a date dd/mm/yyyy, not '%1'").arg(value);
    }
}

}  // namespace

// The options of the program come before the command; what follows the
// command belongs to it, options included.
CliOptions CliOptions::parse(const QStringList& args) {
    CliOptions o;
    QCommandLineParser parser;
    // From the first word that is no option, the parser takes everything as plain words; otherwise
    // it would reject a command's own "--overwrite" as unknown.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const GlobalOptions g;
    g.addTo(parser);
    // The parser skips the first element as the program's name, so one is put in front. parse()
    // returns false on an error, where process() would end the program.
    if (!parser.parse(QStringList{QStringLiteral("quillctl")} + optionsFirst(args, g))) {
        o.error = parser.errorText();
        return o;
    }
    o.help = parser.isSet(g.help);
    o.version = parser.isSet(g.version);
    takeValues(parser, g, o);
    QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty())
        o.command = positional.takeFirst();
    o.args = positional;
    // An earlier error is kept, and help and version need no command.
    if (o.error.isEmpty() && o.command.isEmpty() && !o.help && !o.version)
        o.error = QStringLiteral("no command given");
    return o;
}
