#pragma once

#include "reports/ReportRenderer.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QLineEdit;
class QPdfDocument;
class QPdfView;

// A report on screen: the PDF just written, page width by default, with page
// navigation, zoom, the report's outline and text search with its results.
class ReportPreview : public QDialog {
    Q_OBJECT
  public:
    ReportPreview(const QString& pdfFile, const QString& caption,
                  const std::vector<OutlineEntry>& outline = {}, QWidget* parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    int currentPage() const;
    // Moves to the next page after the current one, round to the first, that
    // holds the text (in any case); false when no page does.
    bool findNext(const QString& text);
    // Lists every place the text is found, and moves to the first after the current page.
    int findAll(const QString& text);
    QTreeWidget* outline() const { return outline_; }
    QListWidget* results() const { return results_; }

  private:
    void goToPage(int page);
    void showPosition();
    QWidget* makeSidePanel(const std::vector<OutlineEntry>& outline);

    QPdfDocument* document_ = nullptr;
    QPdfView* view_ = nullptr;
    QLabel* position_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QTabWidget* side_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QListWidget* results_ = nullptr;
};
