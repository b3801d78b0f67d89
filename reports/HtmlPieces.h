#pragma once

#include <QString>
#include <utility>
#include <vector>

// Where the tag opened at `from` ends: its '>' outside quoted values, or -1.
qsizetype tagEnd(QStringView html, qsizetype from);

// A filled template cut between the top-level blocks of its body, so that a
// long report can be laid out a piece at a time rather than as one document
// that holds every row. Each piece is a whole document again: the text before
// the body's content (the head with its styles) and after it go around every
// piece. A cut falls only before a block that starts at the top level after
// another block has ended there, never inside an element or a paragraph of
// loose text; a template without a body element is one piece.
class HtmlPieces {
  public:
    // Pieces hold at least minLength characters of the body's content, the
    // last one excepted.
    HtmlPieces(const QString& html, qsizetype minLength);

    size_t size() const { return ranges_.size(); }
    QString piece(size_t index) const { return wrap(content(index)); }
    // The piece's own content, without the text around it.
    QStringView content(size_t index) const;
    // The content made a whole document with the text around the body's.
    QString wrap(QStringView content) const;

    // The first and the last top-level element of a piece's content.
    static QStringView firstElement(QStringView content);
    static QStringView lastElement(QStringView content);

  private:
    QString html_;
    qsizetype contentBegin_ = 0;
    qsizetype contentEnd_ = 0;
    std::vector<std::pair<qsizetype, qsizetype>> ranges_;  // start and length
};
