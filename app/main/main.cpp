/*
 * Starts the program: reads the command line, settles the data directory, runs the start-up behind
 * a splash window and then hands the session to the main window. The current directory carries the
 * choice of data directory from one step to the next, so it is set before the crash report and the
 * start-up options read it. The exit code is 0 after help or version, 2 for a bad command line,
 * and 1 for an unusable directory, a failed start-up or a first activation without login.
 */
#include "app/CrashReport.h"
#include "app/ui/AboutWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QuillApplication.h"
#include "data/Startup.h"
#include "reports/ReportTemplates.h"
#include "security/PasswordHash.h"
#include "ui/MessageService.h"

#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QTextStream>

namespace {

// An empty realEstate means that no mode was given, which is passed on to the start-up as such. A
// text in error makes main stop before any window is made.
struct CommandLine {
    QString dataDirectory;
    std::optional<bool> realEstate;
    QStringList switches;
    QString error;
    bool done = false;  // help or version was shown
};

// Upper and lower case count the same. An unknown mode gives no value and sets error; the empty
// result alone would look like a mode that was not given.
std::optional<bool> editionOf(const QString& mode, QString& error) {
    const QString m = mode.toLower();
    if (m == QLatin1String("realestate"))
        return true;
    if (m == QLatin1String("property"))
        return false;
    error = QStringLiteral("unknown mode ") + mode;
    return std::nullopt;
}

// The old switches ("/fr", "/noeb") are not options here: they pass through
// to the start-up as they were typed.
CommandLine parse(const QStringList& args) {
    CommandLine c;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Property accounting for managing offices."));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("The office's data directory."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("The edition: property or realestate."),
                                  QStringLiteral("MODE"));
    parser.addOptions({data, mode});
    parser.addPositionalArgument(QStringLiteral("switches"),
                                 QStringLiteral("/fr repairs the data files at start-up, /noeb "
                                                "draws plain borders."),
                                 QStringLiteral("[/fr] [/noeb]"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows these options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version."));
    parser.addOptions({help, version});
    // parse only reports an error, where QCommandLineParser's process would end the program
    // itself. Errors come first: an unknown option next to --help gives the error, not the help.
    if (!parser.parse(args)) {
        c.error = parser.errorText();
        return c;
    }
    if (parser.isSet(help) || parser.isSet(version)) {
        QTextStream(stdout)
            << (parser.isSet(help)
                    ? parser.helpText()
                    : QStringLiteral("quill %1\n").arg(QLatin1String(kProgramVersion)));
        c.done = true;
        return c;
    }
    c.dataDirectory = parser.value(data);
    if (parser.isSet(mode))
        c.realEstate = editionOf(parser.value(mode), c.error);
    // The old switches start with a slash, not a dash, so the parser counts them as positional
    // arguments.
    c.switches = parser.positionalArguments();
    return c;
}

}  // namespace

// Locals are destroyed in reverse order, so the window goes before the session, the splash window,
// the message service and the application it uses.
int main(int argc, char** argv) {
    CommandLine line;
    {
        // Read before the windowed application starts, so that --help needs no display.
        const QCoreApplication reader(argc, argv);
        line = parse(QCoreApplication::arguments());
        if (line.done)
            return 0;
    }
    if (!line.error.isEmpty()) {
        QTextStream(stderr)
            << "quill: " << line.error
            << "\nusage: quill [--data DIR] [--mode property|realestate] [/fr] [/noeb]\n";
        return 2;
    }
    QuillApplication app(argc, argv);
    QuillApplication::applyLook();
    // mkpath also succeeds for a directory that exists. Without --data, the directory the program
    // was started in is used.
    if (!line.dataDirectory.isEmpty() &&
        (!QDir().mkpath(line.dataDirectory) || !QDir::setCurrent(line.dataDirectory))) {
        QTextStream(stderr) << "quill: cannot use data directory " << line.dataDirectory << '\n';
        return 1;
    }
    DialogMessageService messages;
    app.setMessageService(&messages);
    crash_report::install(QDir::currentPath(), QString::fromLatin1(kProgramVersion));

    AboutWindow splash(AboutWindow::Use::StartUp, QString::fromLatin1(kProgramVersion),
                       QStringLiteral("Software"));
    splash.show();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    StartupFeedback feedback;
    // These callbacks hold references to locals of main, which outlive the call of runStartup.
    feedback.message = [&splash](const QString& t) { splash.setMessage(t); };
    feedback.repairProgress = [&splash](int percent) { splash.setProgress(percent); };
    feedback.error = [&messages](const QString& t) { messages.error(t); };
    feedback.warning = [&messages](const QString& t) { messages.warning(t); };
    StartupOptions options;
    options.dataDirectory = QDir::currentPath();
    options.programDirectory = QCoreApplication::applicationDirPath();
    options.arguments = line.switches;
    options.realEstate = line.realEstate;
    options.config = AppConfig::load();
    options.passwordHasher = hashPassword;
    StartupResult started = runStartup(options, feedback);
    // Stands before the test of mustEnd, so the wait cursor is taken back on both ways out.
    QGuiApplication::restoreOverrideCursor();
    // The session is used without a further test below, so this return has to come first.
    if (started.mustEnd)
        return 1;
    report_templates::installMissing(started.session->state().dataDirectory);

    MainWindow window(*started.session, messages);
    window.setStartupWindow(&splash);
    // Connected before show, so that the first activation cannot be missed. exit works on the
    // running event loop, and its 1 becomes the result of exec.
    QObject::connect(&window, &MainWindow::firstActivationFinished, &app, [](bool loggedIn) {
        if (!loggedIn)
            QCoreApplication::exit(1);
    });
    window.show();
    return app.exec();
}
