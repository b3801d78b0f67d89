#include "reports/BodyPages.h"

#include <QAbstractTextDocumentLayout>
#include <QDataStream>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

namespace {

// Characters of the body's HTML laid out in one document, some tens of pages:
// large enough that what each cut costs is little, small enough that a
// document holds some megabytes.
constexpr qsizetype kPieceLength = 192 * 1024;
// The characters of markup either side of a cut that tell the margins there.
constexpr qsizetype kShapeLength = 256;

// The level of an outline anchor, <a name="outline1"> to "outline3"; 0 for any other.
int outlineLevel(const QTextCharFormat& format) {
    static const QRegularExpression name(QStringLiteral("^outline([1-3])$"));
    for (const QString& anchor : format.anchorNames()) {
        const QRegularExpressionMatch m = name.match(anchor);
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return 0;
}

// Takes away a page break the piece starts with and tells whether there was
// one: the piece then starts at the top of the next page.
bool takeLeadingBreak(QTextDocument& doc) {
    constexpr auto before = QTextFormat::PageBreak_AlwaysBefore;
    const QTextBlock first = doc.begin();
    bool taken = false;
    QTextBlockFormat format = first.blockFormat();
    if (format.pageBreakPolicy() & before) {
        format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreakFlags(before));
        QTextCursor(first).setBlockFormat(format);
        taken = true;
    }
    // A piece that opens with a table has only an empty block before it.
    const QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
    if (first.length() == 1 && !frames.isEmpty() &&
        frames.first()->firstPosition() == first.position() + 1) {
        QTextFrameFormat frame = frames.first()->frameFormat();
        if (frame.pageBreakPolicy() & before) {
            frame.setPageBreakPolicy(frame.pageBreakPolicy() &
                                     ~QTextFormat::PageBreakFlags(before));
            frames.first()->setFrameFormat(frame);
            taken = true;
        }
    }
    return taken;
}

// A table as tall as the content of the pieces before this one reaches on
// its first page, before the piece's content; its empty cell prints nothing.
void insertSpacer(QTextDocument& doc, qreal height) {
    QTextTableFormat spacer;
    spacer.setBorder(0);
    spacer.setMargin(0);
    spacer.setPadding(0);
    spacer.setCellSpacing(0);
    spacer.setCellPadding(0);
    spacer.setHeight(QTextLength(QTextLength::FixedLength, height));
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::Start);
    const QTextBlockFormat first = cursor.blockFormat();
    const QTextTable* table = cursor.insertTable(1, 1, spacer);
    // The piece's first block keeps its margins and alignment below the
    // table; the block left before the table takes no room only when plain.
    QTextCursor after(&doc);
    after.setPosition(table->lastPosition() + 1);
    after.setBlockFormat(first);
    QTextCursor(&doc).setBlockFormat(QTextBlockFormat());
}

// The markup of some HTML with each text between two tags made one letter,
// unless it is only whitespace, and the content of table cells left out: the
// margins between two elements depend on their tags and the whitespace
// between them, not on what they say nor on what their cells hold.
QString shape(QStringView html) {
    static const QRegularExpression cell(QStringLiteral("^</?t[dh][\\s>]"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString result;
    int cells = 0;
    qsizetype i = 0;
    while (i < html.size()) {
        if (html[i] == QLatin1Char('<')) {
            const qsizetype close = html.indexOf(QLatin1Char('>'), i);
            const qsizetype end = close < 0 ? html.size() : close + 1;
            const QStringView tag = html.mid(i, end - i);
            const bool cellTag = cell.match(tag).hasMatch();
            if (cellTag)
                cells = std::max(0, cells + (tag.startsWith(QLatin1String("</")) ? -1 : 1));
            if (cellTag || cells == 0)
                result += tag;
            i = end;
            continue;
        }
        const qsizetype open = html.indexOf(QLatin1Char('<'), i);
        const QStringView text = html.mid(i, (open < 0 ? html.size() : open) - i);
        if (cells == 0 && text.trimmed().isEmpty())
            result += text;
        else if (cells == 0)
            result += QLatin1Char('x');
        i += text.size();
    }
    return result;
}

// Where the markup that starts at `from` with '<' ends: past its '>' outside
// quoted values, past the end of a comment, or past the closing tag of a
// style or script, whose text is not what the page says.
qsizetype markupEnd(QStringView html, qsizetype from) {
    if (html.mid(from, 4) == QLatin1String("<!--")) {
        const qsizetype close = html.indexOf(QLatin1String("-->"), from + 4);
        return close < 0 ? html.size() : close + 3;
    }
    const qsizetype tagClose = tagEnd(html, from);
    const qsizetype end = tagClose < 0 ? html.size() : tagClose + 1;
    for (const QLatin1String raw : {QLatin1String("style"), QLatin1String("script")}) {
        if (html.mid(from + 1, raw.size()).compare(raw, Qt::CaseInsensitive) == 0 &&
            (from + 1 + raw.size() >= end - 1 || !html[from + 1 + raw.size()].isLetterOrNumber())) {
            const qsizetype close =
                html.indexOf(QString(QLatin1String("</") + raw), end, Qt::CaseInsensitive);
            return close < 0 ? html.size() : markupEnd(html, close);
        }
    }
    return end;
}

// The HTML with what each text between two tags says made one letter: laid
// out about as quickly as its markup alone, its blocks and cells meet as the
// text's did, as none of them is left empty.
QString withLettersForText(QStringView html) {
    QString result;
    qsizetype i = 0;
    while (i < html.size()) {
        if (html[i] == QLatin1Char('<')) {
            const qsizetype end = markupEnd(html, i);
            result += html.mid(i, end - i);
            i = end;
            continue;
        }
        const qsizetype open = html.indexOf(QLatin1Char('<'), i);
        const QStringView text = html.mid(i, (open < 0 ? html.size() : open) - i);
        i += text.size();
        const QStringView said = text.trimmed();
        if (said.isEmpty()) {
            result += text;
            continue;
        }
        // The whitespace around it stays: a line break that starts a
        // preformatted text right after a table moves it up.
        const qsizetype lead = said.data() - text.data();
        result += text.left(lead);
        result += QLatin1Char('x');
        result += text.mid(lead + said.size());
    }
    return result;
}

}  // namespace

std::unique_ptr<QTextDocument> newDocument(const QString& html, QPagedPaintDevice& device) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->documentLayout()->setPaintDevice(&device);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // Without a page size the layout waits: every caller gives the document
    // its width or pages next, which would lay out again what the import
    // and any edit after it had laid out.
    doc->setPageSize(QSizeF(0, 0));
    doc->setHtml(html);
    return doc;
}

void drawDocument(QPainter& painter, QTextDocument& doc, const QRectF& clip) {
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.save();
    painter.setClipRect(clip);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

BodyPages::BodyPages(const QString& html, QPagedPaintDevice& device, QSizeF page)
    : pieces_(html, kPieceLength), device_(device), page_(page) {}

BodyPages::~BodyPages() = default;

qreal BodyPages::height(const QString& html) const {
    auto doc = newDocument(html, device_);
    doc->setTextWidth(page_.width());
    return doc->size().height();
}

qreal BodyPages::gapBefore(size_t index) {
    const QStringView before = HtmlPieces::lastElement(pieces_.content(index - 1));
    const QStringView after = HtmlPieces::firstElement(pieces_.content(index));
    // The markup's shape is taken from more text than it keeps, so that how
    // long the texts near the cut are does not change it.
    const QString key = shape(before.right(8 * kShapeLength)).right(kShapeLength) + QChar(0x1f) +
                        shape(after.left(8 * kShapeLength)).left(kShapeLength);
    const auto found = gaps_.constFind(key);
    if (found != gaps_.cend())
        return *found;
    // The elements either side of a cut are often tables of many rows: they
    // are measured with their texts made short, which moves their ends alike
    // alone and together.
    const QString first = withLettersForText(before);
    const QString second = withLettersForText(after);
    const qreal gap = height(pieces_.wrap(first + second)) - height(pieces_.wrap(first)) -
                      height(pieces_.wrap(second));
    gaps_.insert(key, gap);
    return gap;
}

BodyPages::Laid BodyPages::layOut(size_t index, Start start) {
    Laid laid;
    laid.doc = newDocument(pieces_.piece(index), device_);
    if (index > 0) {
        if (takeLeadingBreak(*laid.doc))
            start = {start.page + 1, 0};
        insertSpacer(*laid.doc, std::max<qreal>(0, start.top + gapBefore(index)));
    }
    laid.doc->setPageSize(page_);
    const qreal height = laid.doc->size().height();
    const qreal pageHeight = page_.height();
    const int last = height > 0 ? int((height - 0.001) / pageHeight) : 0;
    laid.page = start.page;
    laid.pages = last + 1;
    laid.next = {start.page + last, height - last * pageHeight};
    return laid;
}

void BodyPages::addOutline(const Laid& laid) {
    QAbstractTextDocumentLayout* layout = laid.doc->documentLayout();
    for (QTextBlock block = laid.doc->begin(); block.isValid(); block = block.next()) {
        int level = 0;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && level == 0; ++it)
            level = outlineLevel(it.fragment().charFormat());
        if (level == 0)
            continue;
        const QString title = block.text().simplified();
        if (title.isEmpty())
            continue;
        const qreal top = layout->blockBoundingRect(block).top();
        outline_.push_back({level, title, laid.page + int(top / page_.height())});
    }
}

void BodyPages::drawPage(QPainter& painter, const Laid& laid, int page) const {
    const qreal height = page_.height();
    painter.save();
    painter.translate(0, -page * height);
    // A block that starts right where the page ends belongs to the next one:
    // drawn here too, clipped away, its text would still be found on this page.
    drawDocument(painter, *laid.doc, QRectF(0, page * height, page_.width(), height - 0.01));
    painter.restore();
}

int BodyPages::count() {
    starts_.clear();
    outline_.clear();
    if (pieces_.size() == 1) {
        kept_ = std::make_unique<Laid>(layOut(0, {}));
        addOutline(*kept_);
        starts_.push_back({});
        return pages_ = kept_->pages;
    }
    recorded_ = std::make_unique<QTemporaryFile>();
    if (!recorded_->open())
        recorded_.reset();
    QDataStream out;
    if (recorded_)
        out.setDevice(recorded_.get());
    Start start;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        starts_.push_back(start);
        const Laid laid = layOut(i, start);
        addOutline(laid);
        for (int p = 0; recorded_ && p < laid.pages; ++p) {
            QPicture picture;
            QPainter recorder(&picture);
            drawPage(recorder, laid, p);
            recorder.end();
            out << qint32(laid.page + p) << picture;
        }
        start = laid.next;
        pages_ = laid.page + laid.pages;
    }
    // Pages that could not be kept are laid out again.
    if (recorded_ && (out.status() != QDataStream::Ok || !recorded_->flush()))
        recorded_.reset();
    return pages_;
}

void BodyPages::paint(QPainter& painter, qreal top, const std::function<void(int)>& pageStarts) {
    int current = -1;
    const auto startPage = [&](int page) {
        while (current < page)
            pageStarts(++current);
    };
    if (recorded_ && recorded_->seek(0)) {
        QDataStream in(recorded_.get());
        while (!in.atEnd()) {
            qint32 page = 0;
            QPicture picture;
            in >> page >> picture;
            startPage(page);
            painter.save();
            painter.translate(0, top);
            picture.play(&painter);
            painter.restore();
        }
        recorded_.reset();
        return;
    }
    const bool counted = !starts_.empty();
    if (!counted)
        outline_.clear();
    Start start;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const Laid laid = kept_ ? std::move(*kept_) : layOut(i, counted ? starts_[i] : start);
        kept_.reset();
        if (!counted)
            addOutline(laid);
        for (int p = 0; p < laid.pages; ++p) {
            startPage(laid.page + p);
            painter.save();
            painter.translate(0, top);
            drawPage(painter, laid, p);
            painter.restore();
        }
        start = laid.next;
        pages_ = laid.page + laid.pages;
    }
}
