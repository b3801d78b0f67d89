/*
 * Shows a PDF file in a maximised dialog, with a row of buttons above the pages and a panel of
 * tabs beside them. One document object feeds both the view and the text searches; pages are
 * counted from 0 in the code and from 1 in what the operator reads. Buttons, outline clicks and
 * search hits all move through goToPage, which checks the range before it asks the view's
 * navigator to jump. Page changes come back through the navigator's signal, which keeps the
 * position label in step with scrolling.
 */
#include "reports/ui/ReportPreview.h"

#include "reports/TextSearch.h"
#include "ui/FormButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSelection>
#include <QPdfView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Without an icon theme the button shows its tip as its caption.
QPushButton* button(const char* icon, const QString& tip, const char* name, QWidget* parent) {
    const bool themed = QIcon::hasThemeIcon(QString::fromLatin1(icon));
    QPushButton* b = makeButton(parent, themed ? QString() : tip, name, themed ? icon : nullptr);
    // A button with an icon has an empty caption, so the tip is then the only wording the operator
    // can see.
    b->setToolTip(tip);
    return b;
}

}  // namespace

ReportPreview::ReportPreview(const QString& pdfFile, const QString& caption,
                             const std::vector<OutlineEntry>& outline, QWidget* parent)
    : QDialog(parent), document_(new QPdfDocument(this)), view_(new QPdfView(this)) {
    setWindowTitle(caption);
    // Loading from a file name finishes before the call returns, so the page count is ready for
    // the label at the end of the constructor.
    document_->load(pdfFile);
    view_->setDocument(document_);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);

    auto* bar = new QHBoxLayout;
    auto* first = button("go-first", QStringLiteral("First page"), "first", this);
    auto* prior = button("go-previous", QStringLiteral("Prior page"), "prior", this);
    auto* next = button("go-next", QStringLiteral("Next page"), "next", this);
    auto* last = button("go-last", QStringLiteral("Last page"), "last", this);
    position_ = new QLabel(this);
    auto* zoomOut = button("zoom-out", QStringLiteral("Zoom out"), "zoomOut", this);
    auto* zoomIn = button("zoom-in", QStringLiteral("Zoom in"), "zoomIn", this);
    auto* pageWidth = button("zoom-fit-width", QStringLiteral("Page width"), "pageWidth", this);
    auto* wholePage = button("zoom-fit-best", QStringLiteral("Whole page"), "wholePage", this);
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("searchText"));
    searchText_->setPlaceholderText(QStringLiteral("Find text"));
    auto* find = button("edit-find", QStringLiteral("Find next"), "find", this);
    QPushButton* close = makeButton(this, QStringLiteral("Close"), "close");
    for (QWidget* w :
         std::initializer_list<QWidget*>{first, prior, next, last, position_, zoomOut, zoomIn,
                                         pageWidth, wholePage, searchText_, find})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    auto* splitter = new QSplitter(this);
    // This call creates the outline and the result list, which findAll writes to, so it has to run
    // before any search can start.
    splitter->addWidget(makeSidePanel(outline));
    splitter->addWidget(view_);
    // Index 1 is the view: it takes the extra width when the window grows, not the side panel.
    splitter->setStretchFactor(1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    QPdfPageNavigator* nav = view_->pageNavigator();
    connect(first, &QPushButton::clicked, this, [this] { goToPage(0); });
    connect(prior, &QPushButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(last, &QPushButton::clicked, this, [this] { goToPage(pageCount() - 1); });
    connect(nav, &QPdfPageNavigator::currentPageChanged, this, [this] { showPosition(); });
    // A zoom factor takes effect only in Custom mode, so each step leaves the fitted modes. The
    // two steps cancel out, as 1.25 times 0.8 is 1, except at the limits: from 7, zooming in gives
    // 8.75, which is cut to 8.
    const auto zoomBy = [this](qreal factor) {
        const qreal now = view_->zoomFactor();
        view_->setZoomMode(QPdfView::ZoomMode::Custom);
        view_->setZoomFactor(qBound(0.1, now * factor, 8.0));
    };
    connect(zoomIn, &QPushButton::clicked, this, [zoomBy] { zoomBy(1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [zoomBy] { zoomBy(0.8); });
    connect(pageWidth, &QPushButton::clicked, this,
            [this] { view_->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    connect(wholePage, &QPushButton::clicked, this,
            [this] { view_->setZoomMode(QPdfView::ZoomMode::FitInView); });
    // The button and the Enter key share this. Since findAll moves on from the current page,
    // repeating the same search walks through the pages that hold the text.
    const auto findText = [this] { findAll(searchText_->text()); };
    connect(find, &QPushButton::clicked, this, findText);
    connect(searchText_, &QLineEdit::returnPressed, this, findText);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The signal reports only changes of page, so the label's first text is set by hand.
    showPosition();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The view still moves its page while it is taken down, after this window's
// own part is gone.
ReportPreview::~ReportPreview() {
    // The child widgets are deleted in the base class's destructor. Cutting all of the navigator's
    // connections to this dialog keeps showPosition from running on a window that is half gone.
    disconnect(view_->pageNavigator(), nullptr, this, nullptr);
}

int ReportPreview::pageCount() const {
    return document_->pageCount();
}

int ReportPreview::currentPage() const {
    return view_->pageNavigator()->currentPage();
}

// A page out of range is ignored, so the buttons need no checks of their own: Prior page on page 0
// asks for -1 and nothing happens. An empty document refuses every page.
void ReportPreview::goToPage(int page) {
    if (page < 0 || page >= pageCount())
        return;
    // The empty point stands for the top left corner of the page, and the navigator's own zoom is
    // handed back to it.
    view_->pageNavigator()->jump(page, QPointF(), view_->pageNavigator()->currentZoom());
    showPosition();
}

void ReportPreview::showPosition() {
    position_->setText(QStringLiteral("Page %1 of %2").arg(currentPage() + 1).arg(pageCount()));
}

// Builds the outline and result tabs. Each row of either list carries its page, counted from 0, as
// user data, and a click passes that number to goToPage, so the displayed text is never parsed.
QWidget* ReportPreview::makeSidePanel(const std::vector<OutlineEntry>& outline) {
    side_ = new QTabWidget(this);
    outline_ = new QTreeWidget(this);
    outline_->setObjectName(QStringLiteral("outline"));
    outline_->setHeaderLabels({QStringLiteral("Contents"), QStringLiteral("Page")});
    // The highest heading level the report uses is the outline's first.
    int top = 3;
    // With levels 2, 3 and 2, top becomes 2 and the entries stand at depths 0, 1 and 0.
    for (const OutlineEntry& entry : outline)
        top = std::min(top, entry.level);
    // The path from the outermost heading to the latest item, one item for each depth; its last
    // element is the parent of the next deeper entry.
    std::vector<QTreeWidgetItem*> parents;
    for (const OutlineEntry& entry : outline) {
        // Cuts the path back to the entry's depth. The smaller of the two sizes is taken so that a
        // skipped level adds no null parents: with levels 1, 3, 2, the 3 wants two parents but
        // finds one and goes under the 1, then the 2 cuts the path to one item and goes there too.
        parents.resize(std::min(parents.size(), std::size_t(std::max(entry.level - top, 0))));
        QTreeWidgetItem* item =
            parents.empty() ? new QTreeWidgetItem(outline_) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.title);
        item->setText(1, QString::number(entry.page + 1));
        item->setData(0, Qt::UserRole, entry.page);
        parents.push_back(item);
    }
    outline_->expandAll();
    outline_->resizeColumnToContents(1);
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("results"));
    side_->addTab(outline_, QStringLiteral("Outline"));
    side_->addTab(results_, QStringLiteral("Found"));
    connect(outline_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { goToPage(item->data(0, Qt::UserRole).toInt()); });
    connect(results_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goToPage(item->data(Qt::UserRole).toInt()); });
    // Without headings the outline tab would be blank, so the result list is in front from the
    // start.
    if (outline.empty())
        side_->setCurrentWidget(results_);
    return side_;
}

// Replaces the earlier results. The text is fetched from the document page by page through the
// callback, and the count returned is of hits, not of pages.
int ReportPreview::findAll(const QString& text) {
    results_->clear();
    const std::vector<TextHit> hits = findInPages(
        [this](int page) { return document_->getAllText(page).text(); }, pageCount(), text);
    for (const TextHit& hit : hits) {
        auto* item = new QListWidgetItem(
            QStringLiteral("Page %1: %2").arg(hit.page + 1).arg(hit.context), results_);
        item->setData(Qt::UserRole, hit.page);
    }
    // The tab comes forward even when nothing was found, so that the empty list shows the outcome.
    side_->setCurrentWidget(results_);
    // The first hit after the current page, round to the first hit of all.
    if (!hits.empty()) {
        // The comparison is strict, so a repeated search leaves the current page. With hits on
        // pages 2, 2 and 7, a search from page 2 goes to 7 and the next one goes round to 2. This
        // needs the hits in page order.
        const auto after = std::find_if(hits.begin(), hits.end(), [this](const TextHit& hit) {
            return hit.page > currentPage();
        });
        goToPage(after != hits.end() ? after->page : hits.front().page);
    }
    return int(hits.size());
}

bool ReportPreview::findNext(const QString& text) {
    const int pages = pageCount();
    // An empty text is contained in every page and would count as found, so it is turned away
    // first.
    if (text.isEmpty() || pages == 0)
        return false;
    // The last step comes back to the starting page, so text found only there still counts. With 5
    // pages and page 3 current, the order is 4, 0, 1, 2, 3.
    for (int step = 1; step <= pages; ++step) {
        const int page = (currentPage() + step) % pages;
        if (document_->getAllText(page).text().contains(text, Qt::CaseInsensitive)) {
            goToPage(page);
            return true;
        }
    }
    return false;
}
