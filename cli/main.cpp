#include "cli/CliCommands.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillctl"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return runCli(args);
}
