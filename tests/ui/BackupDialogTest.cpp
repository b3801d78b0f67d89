/*
 * Runs a backup and then a restore through the real dialog and follows one value, the company
 * name, to see whether the data went out and came back. The name is set before the backup and
 * changed afterwards, so only a working restore can bring the first one back. The same archive
 * serves both halves: the first dialog writes it and then declines to overwrite it, the second
 * reads it.
 */
#include "shell/ui/BackupDialog.h"
#include "tests/ui/UiFixture.h"
#include "ui/ConfirmField.h"
#include "ui/OverwriteLineEdit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

class BackupDialogTest : public UiFixture {
  protected:
    // Uses show, not exec, so that control returns to the test. The window is made active because
    // keyboard focus, and with it the field's reaction to being left, depends on it.
    static void open(BackupDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }

    // The closing Tab matters: leaving the field is what completes "first" to "first.ZIP" or
    // checks that the file exists.
    static void retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    QString companyName() {
        return db().scalar(QStringLiteral("SELECT coname FROM prefer")).toString();
    }
    void setCompanyName(const QString& name) {
        db().execute(QStringLiteral("UPDATE prefer SET coname=:name"), {{":name", name}});
    }
};

TEST_F(BackupDialogTest, BackupAsksBeforeOverwritingAndRestoreNeedsYes) {
    setCompanyName(QStringLiteral("AS BACKED UP"));
    const QString archive = QDir(dataDir()).filePath(QStringLiteral("first.ZIP"));
    {
        BackupDialog dialog(context(), backup::Direction::Backup);
        open(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Backup Data Files"));
        EXPECT_EQ(dialog.fileField()->text(), QStringLiteral("PROPBACK.ZIP"));
        retype(dialog.fileField(), QStringLiteral("first"));
        EXPECT_EQ(dialog.fileField()->text(), QStringLiteral("first.ZIP"));
        QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(archive));
        EXPECT_TRUE(messages().last().startsWith(QLatin1String("Backup of ")))
            << messages().last().toStdString();
        EXPECT_TRUE(messages().last().endsWith(QLatin1String(" data files completed")));
        EXPECT_TRUE(dialog.log()->toPlainText().contains(QLatin1String("Files Processed.")));
        EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Close"));
        EXPECT_TRUE(dialog.startButton()->isEnabled());

        // The second run asks; No (the default) keeps the first archive.
        const QByteArray first = [&] {
            // The file object lives only inside the lambda, so the archive is closed again before
            // the second run. If it cannot be opened, the empty result fails the comparison below.
            QFile f(archive);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const auto shownBefore = messages().shown.size();
        // Changes the data so that an archive overwritten by mistake would hold different content,
        // and so that the restore has something to undo.
        setCompanyName(QStringLiteral("NOT IN THE BACKUP"));
        QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
        // value(0) gives an empty text if nothing was asked, so the check fails instead of reading
        // past the list.
        EXPECT_EQ(messages().questions.value(0),
                  QStringLiteral("File first.ZIP exists. Overwrite?"));
        // Declining must end the run quietly, without a further completion message.
        EXPECT_EQ(messages().shown.size(), shownBefore);
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), first);
    }

    BackupDialog dialog(context(), backup::Direction::Restore);
    open(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Restore Data Files"));
    retype(dialog.fileField(), QStringLiteral("missing.ZIP"));
    EXPECT_EQ(dialog.fileNameMark(), QStringLiteral("File name does not exist"));
    retype(dialog.fileField(), QStringLiteral("first.ZIP"));
    EXPECT_EQ(dialog.fileNameMark(), QString());
    // A valid file name alone is not enough; the start button waits for the confirmation word.
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    dialog.confirmField()->setFocus();
    QTest::keyClicks(dialog.confirmField(), QStringLiteral("yes"));
    EXPECT_EQ(dialog.confirmField()->text(), QStringLiteral("YES"));
    ASSERT_TRUE(dialog.startButton()->isEnabled());
    QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
    EXPECT_TRUE(messages().last().startsWith(QLatin1String("Restore of ")))
        << messages().last().toStdString();
    EXPECT_TRUE(dialog.restored());
    EXPECT_EQ(companyName(), QStringLiteral("AS BACKED UP"));
    // The confirmation is used up by the run, so another restore needs a new YES.
    EXPECT_EQ(dialog.confirmField()->text(), QString());
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_FALSE(dialog.warningLine()->isVisible());
}
