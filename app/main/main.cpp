#include "app/CrashReport.h"
#include "app/ui/AboutWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QuillApplication.h"
#include "data/Startup.h"
#include "reports/ReportTemplates.h"
#include "security/PasswordHash.h"
#include "ui/MessageService.h"

#include <QCursor>
#include <QDir>
#include <QTextStream>

namespace {

struct CommandLine {
    QString dataDirectory;
    std::optional<bool> realEstate;
    QStringList switches;
    QString error;
};

CommandLine parse(const QStringList& args) {
    CommandLine c;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if ((a == QLatin1String("--data") || a == QLatin1String("--mode")) &&
            i + 1 >= args.size()) {
            c.error = a + QStringLiteral(" needs a value");
        } else if (a == QLatin1String("--data")) {
            c.dataDirectory = args.at(++i);
        } else if (a == QLatin1String("--mode")) {
            const QString mode = args.at(++i).toLower();
            if (mode == QLatin1String("realestate"))
                c.realEstate = true;
            else if (mode == QLatin1String("property"))
                c.realEstate = false;
            else
                c.error = QStringLiteral("unknown mode ") + mode;
        } else {
            c.switches << a;
        }
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    QuillApplication app(argc, argv);
    QuillApplication::applyLook();
    const CommandLine line = parse(QCoreApplication::arguments());
    if (!line.error.isEmpty()) {
        QTextStream(stderr)
            << "quill: " << line.error
            << "\nusage: quill [--data DIR] [--mode property|realestate] [/fr] [/noeb]\n";
        return 2;
    }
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
    QGuiApplication::restoreOverrideCursor();
    if (started.mustEnd)
        return 1;
    report_templates::installMissing(started.session->state().dataDirectory);

    MainWindow window(*started.session, messages);
    window.setStartupWindow(&splash);
    QObject::connect(&window, &MainWindow::firstActivationFinished, &app, [](bool loggedIn) {
        if (!loggedIn)
            QCoreApplication::exit(1);
    });
    window.show();
    return app.exec();
}
