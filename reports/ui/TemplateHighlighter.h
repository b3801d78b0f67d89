#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours a template as the designer shows it: HTML tags grey, Mustache tags
// blue, and the tags that open and close sections bold, so that a section left
// open catches the eye.
class TemplateHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    explicit TemplateHighlighter(QTextDocument* document);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    QTextCharFormat html_;
    QTextCharFormat value_;
    QTextCharFormat section_;
};
