#pragma once

#include <QStringList>

// Runs one quillctl command line (without the program name); returns the exit code.
int runCli(const QStringList& arguments);
