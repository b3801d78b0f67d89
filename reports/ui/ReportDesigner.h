#pragma once

#include "reports/ReportPreparation.h"
#include "reports/TemplateDesign.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QPdfDocument;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The report writer: edits one template of the data directory with its tags
// coloured, lists the pipelines and fields the report offers (a click writes
// the tag at the cursor), and previews the template on the data just prepared
// while the operator types. A template with a syntax error is never saved.
class ReportDesigner : public QDialog {
    Q_OBJECT
  public:
    ReportDesigner(AppContext& ctx, const QString& templateName, const QString& templateText,
                   PreparedReport data, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }
    QTreeWidget* fieldTree() const { return fields_; }
    QLabel* problemLabel() const { return problem_; }
    // Lays the preview out now instead of after the pause in typing.
    void refreshPreview();
    int previewPages() const;
    // Saves the text; false (with the reason shown) when it is not saved.
    bool saveTemplate();
    // Closing with changes asks whether to save them first.
    void reject() override;

  private:
    QWidget* makeFieldTree();
    void insertTag(QTreeWidgetItem* item, bool section);
    QString previewFile();

    AppContext& ctx_;
    QString name_;
    PreparedReport data_;
    std::vector<DesignPipeline> pipelines_;
    QTreeWidget* fields_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    QPdfDocument* preview_ = nullptr;
    QLabel* problem_ = nullptr;
    QTimer* pause_ = nullptr;
    int previews_ = 0;
};
