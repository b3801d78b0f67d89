#include "cli/CliCommands.h"
#include "cli/CliOptions.h"

#include <QGuiApplication>
#include <memory>

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Reports are laid out with fonts, which need a GUI application; it runs
    // without a display, and only for the command that prints.
    std::unique_ptr<QCoreApplication> app;
    if (CliOptions::parse(args).command == QLatin1String("report")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("quillctl"));
    args = QCoreApplication::arguments();
    args.removeFirst();
    return runCli(args);
}
