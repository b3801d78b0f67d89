#include "app/CrashReport.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace {

// Installing the report sets process-wide signal handlers, which must not
// stay behind in a binary that other tests share: each case installs it in a
// child process and reads the report the child left. The child is forked so
// it writes into this fixture's directory.
class CrashReport : public testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        ASSERT_TRUE(dir_.isValid());
    }

    void installInChild() const {
        crash_report::install(dir_.path(), QStringLiteral("2017.3.00"));
        crash_report::setCaptions(QStringLiteral("QUILL Property Accounting"),
                                  QStringLiteral("QUILL Property Accounting - Error Report"));
    }

    QString expectedPath() const { return dir_.filePath(QStringLiteral("ERROR.LST")); }

    QString report() const {
        QFile file(expectedPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void expectReportHolds(std::initializer_list<const char*> lines) const {
        const QString text = report();
        for (const char* expected : lines) {
            SCOPED_TRACE(expected);
            EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << text.toStdString();
        }
    }

    QTemporaryDir dir_;
};

TEST_F(CrashReport, EscapedErrorIsWrittenToTheDataDirectory) {
    // The child's exit code says whether the report went where it should.
    EXPECT_EXIT(
        {
            installInChild();
            const QString path = crash_report::writeException(QStringLiteral("disk full"));
            std::_Exit(path == expectedPath() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    expectReportHolds({"QUILL Property Accounting - Error Report\n", "Version: 2017.3.00\n",
                       "Program: QUILL Property Accounting\n", "Message: disk full\n",
                       "Date/time: ", "Stack trace:\n"});
}

[[noreturn]] [[gnu::noinline]] void throwFromDeepInside() {
    throw std::out_of_range("no pick list 42");
}

// The stack in the report is the one that threw, although the error was
// caught (and the stack unwound) before the report was written.
TEST_F(CrashReport, ReportCarriesTheStackWhereTheErrorWasThrown) {
    EXPECT_EXIT(
        {
            installInChild();
            try {
                throwFromDeepInside();
            } catch (const std::exception& e) {
                crash_report::writeException(QString::fromUtf8(e.what()), &e);
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    expectReportHolds({"Message: no pick list 42\n", "Stack trace (where the error was thrown):\n",
                       "throwFromDeepInside"});
}

TEST_F(CrashReport, FatalSignalIsWrittenToTheDataDirectoryAndStillEndsTheProgram) {
    EXPECT_EXIT(
        {
            installInChild();
            std::raise(SIGABRT);
        },
        testing::KilledBySignal(SIGABRT), "QUILL stopped after a fatal error");
    expectReportHolds({"QUILL Property Accounting - Error Report\n", "Version: 2017.3.00\n",
                       "Program: QUILL Property Accounting\n", "Message: fatal signal Aborted\n",
                       "Stack trace:\n"});
}

}  // namespace
