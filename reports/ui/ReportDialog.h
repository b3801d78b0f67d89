#pragma once

#include "ui/FieldForm.h"

#include <QString>
#include <QtGlobal>

class QLabel;
struct PreparedReport;
struct ReportCriteria;
struct ReportDefinition;

// The print dialog of one report code: the code ranges, the dates and the
// options the report takes, and where it goes (screen, printer or a PDF file).
// Print prepares the rows, reloads the template and prints; the dialog stays
// open for another print.
class ReportDialog : public FieldForm {
    Q_OBJECT
  public:
    enum Output { Screen, Printer, File };

    // `reference` presets the range of a document report (the browser's
    // current document).
    ReportDialog(AppContext& ctx, const ReportDefinition& report, const QString& reference = {},
                 QWidget* parent = nullptr);

    // Shows the dialog modally when the report's template is there, else the
    // message of the missing template.
    static void open(AppContext& ctx, qint64 code, const QString& reference, QWidget* parent);

    QPushButton* printButton() const { return saveButton(); }
    QPushButton* formatButton() const { return formatButton_; }
    // Shift+F10: the format password, asked once in a run.
    void askFormatAccess();
    // For&mat: the designer on the report's template (or the chosen letter).
    void formatTemplate();
    // The PDF file the last preview showed, for tests.
    QString previewFile() const { return previewFile_; }

  protected:
    void save() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void setUpFormatAccess();
    void showFormatAccess();
    void hideRow(const char* name);
    void setUpCriteria();
    void switchLetters(bool circulars);
    void openReminderControl();
    QLabel* addHeading(const char* before, const QString& caption);
    ReportCriteria criteria() const;
    QString dateProblem(bool startingLeft);
    QString fileProblem();
    void preview(const QString& templateText, const PreparedReport& report);
    void printOnPrinter(const QString& templateText, const PreparedReport& report);

    const ReportDefinition& report_;
    QString confirmedFile_;  // the existing file the operator agreed to overwrite
    QString previewFile_;
    QPushButton* formatButton_ = nullptr;
};
