#pragma once

#include <gtest/gtest.h>
#include <QProcess>
#include <QString>
#include <QStringList>

// The standard output of a poppler tool run on a PDF; a failed run fails the test.
inline QString runTool(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text a reader extracts from the PDF, with runs of spaces made one.
inline QString pdfText(const QString& file) {
    return runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).simplified();
}
