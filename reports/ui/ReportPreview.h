#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPdfDocument;
class QPdfView;

// A report on screen: the PDF just written, page width by default, with page
// navigation, zoom and text search.
class ReportPreview : public QDialog {
    Q_OBJECT
  public:
    ReportPreview(const QString& pdfFile, const QString& caption, QWidget* parent = nullptr);

    int pageCount() const;
    int currentPage() const;
    // Moves to the next page after the current one, round to the first, that
    // holds the text (in any case); false when no page does.
    bool findNext(const QString& text);

  private:
    void goToPage(int page);
    void showPosition();

    QPdfDocument* document_ = nullptr;
    QPdfView* view_ = nullptr;
    QLabel* position_ = nullptr;
    QLineEdit* searchText_ = nullptr;
};
