#pragma once

#include "reports/HtmlPieces.h"
#include "reports/ReportRenderer.h"

#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTemporaryFile;
class QTextDocument;

// A template's HTML as a document laid out for the device, in CSS pixels.
std::unique_ptr<QTextDocument> newDocument(const QString& html, QPagedPaintDevice& device);
void drawDocument(QPainter& painter, QTextDocument& doc, const QRectF& clip);

// The body of a report on its pages, laid out a piece at a time: each piece
// of its HTML is a document of its own that starts on the page, and as far
// down it, where the piece before it ended, so the pages come out as one
// document of the whole body would give them while only a few pieces are
// held at once.
class BodyPages {
  public:
    BodyPages(const QString& html, QPagedPaintDevice& device, QSizeF page);
    ~BodyPages();
    BodyPages(const BodyPages&) = delete;
    BodyPages& operator=(const BodyPages&) = delete;

    // Lays the body out to count its pages before any is painted. A body of
    // several pieces is kept as drawn, page by page, in a temporary file to
    // be painted from there.
    int count();
    // Paints every page with its body `top` pixels down; pageStarts is called
    // with each page's number, from 0 in order, before anything is painted on it.
    void paint(QPainter& painter, qreal top, const std::function<void(int)>& pageStarts);

    int pages() const { return pages_; }
    const std::vector<OutlineEntry>& outline() const { return outline_; }

  private:
    // Where a piece starts: the page, and how far down the content before it reaches.
    struct Start {
        int page = 0;
        qreal top = 0;
    };
    struct Laid {
        std::unique_ptr<QTextDocument> doc;
        int page = 0;   // the page of the document's first page
        int pages = 1;  // how many pages the document reaches
        Start next;
    };

    Laid layOut(size_t index, Start start);
    // How far below the end of the piece before it the piece's content
    // starts in one document of both: the margins, and any empty line, where
    // the last element of the one meets the first of the other. Measured on
    // those two alone, once for each look of the markup where they meet.
    qreal gapBefore(size_t index);
    qreal height(const QString& html) const;
    void addOutline(const Laid& laid);
    void drawPage(QPainter& painter, const Laid& laid, int page) const;

    HtmlPieces pieces_;
    QPagedPaintDevice& device_;
    QSizeF page_;
    std::vector<Start> starts_;
    std::unique_ptr<Laid> kept_;  // a body of one piece, laid out when counted
    std::unique_ptr<QTemporaryFile> recorded_;
    int pages_ = 0;
    std::vector<OutlineEntry> outline_;
    QHash<QString, qreal> gaps_;
};
