#pragma once

#include "cli/CliCommands.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QStringList>
#include <string>

// What one quillctl command line did: its exit code and both output streams.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Runs a quillctl command line in the test's process with its output captured.
// quillctl moves into the data directory; the caller's directory is put back.
inline CliRun runCaptured(const QStringList& arguments) {
    const QString before = QDir::currentPath();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = runCli(arguments);
    std::string out = testing::internal::GetCapturedStdout();
    CliRun run{code, std::move(out), testing::internal::GetCapturedStderr()};
    QDir::setCurrent(before);
    return run;
}

// The same on a data directory.
inline CliRun runCapturedIn(const QString& dataDirectory, QStringList arguments) {
    arguments.prepend(dataDirectory);
    arguments.prepend(QStringLiteral("--data"));
    return runCaptured(arguments);
}
