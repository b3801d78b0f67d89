#include "app/CrashReport.h"
#include "tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CrashReport, EscapedErrorIsWrittenToTheDataDirectory) {
    QTemporaryDir dir;
    crash_report::install(dir.path(), QStringLiteral("2017.3.00"));
    crash_report::setCaptions(QStringLiteral("QUILL Property Accounting"),
                              QStringLiteral("QUILL Property Accounting - Error Report"));
    const QString path = crash_report::writeException(QStringLiteral("disk full"));
    EXPECT_EQ(path, dir.filePath(QStringLiteral("ERROR.LST")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    for (const char* expected : {"QUILL Property Accounting - Error Report\n", "Version: 2017.3.00\n",
                                 "Program: QUILL Property Accounting\n", "Message: disk full\n",
                                 "Date/time: ", "Stack trace:\n"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(report.contains(QString::fromLatin1(expected))) << report.toStdString();
    }
}
