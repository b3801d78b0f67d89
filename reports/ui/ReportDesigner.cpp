/*
 * Edits one template beside a tree of the report's data and a PDF preview. Typing restarts a
 * timer; when it runs out, refreshPreview() checks the syntax, writes a PDF from a sample of the
 * prepared rows and loads it into the view. Clicks in the tree go through insertTag() into the
 * editor, which counts as typing and so renews the preview too. The document's modified flag links
 * saving and closing: saveTemplate() clears it and reject() asks about changes while it is set.
 */
#include "reports/ui/ReportDesigner.h"

#include "data/Refusal.h"
#include "data/Session.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplates.h"
#include "reports/TemplateDesign.h"
#include "reports/ui/TemplateHighlighter.h"
#include "ui/AppContext.h"
#include "ui/FormButton.h"
#include "ui/Guarded.h"
#include "ui/MessageService.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Enough rows to show every band of a template without laying out an office.
constexpr std::size_t kPreviewRows = 200;
constexpr int kTypingPauseMs = 700;
// Tree items carry the index of their pipeline, and field items the field's name as well;
// insertTag() reads both back.
constexpr int kPipelineRole = Qt::UserRole;
constexpr int kFieldRole = Qt::UserRole + 1;

}  // namespace

// pipelines_ is built from data_, not from the moved-from parameter, so data_ must stay declared
// before pipelines_ in the class.
ReportDesigner::ReportDesigner(AppContext& ctx, const QString& templateName,
                               const QString& templateText, PreparedReport data, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      name_(templateName),
      data_(std::move(data)),
      pipelines_(designPipelines(data_)) {
    setWindowTitle(QStringLiteral("QUILL Property Report Writer - %1").arg(templateName));

    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("template"));
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setPlainText(templateText);
    // The text just loaded is no change of the operator's; closing straight away then asks
    // nothing.
    editor_->document()->setModified(false);
    new TemplateHighlighter(editor_->document());

    preview_ = new QPdfDocument(this);
    auto* view = new QPdfView(this);
    view->setDocument(preview_);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(makeFieldTree());
    splitter->addWidget(editor_);
    splitter->addWidget(view);
    // Index 1 is the editor and index 2 the preview, so the order of the addWidget() calls matters
    // here.
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 2);

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setStyleSheet(QStringLiteral("color: #b00020;"));
    QPushButton* save = makeButton(this, QStringLiteral("&Save"), "save", "document-save");
    QPushButton* close = makeButton(this, QStringLiteral("Close"), "close", "window-close");
    connect(save, &QPushButton::clicked, this, [this] { saveTemplate(); });
    connect(close, &QPushButton::clicked, this, &ReportDesigner::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(problem_, 1);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kTypingPauseMs);
    connect(pause_, &QTimer::timeout, this, [this] { refreshPreview(); });
    // Each change starts the 700 ms again, so the layout runs once after a pause and not at every
    // key.
    connect(editor_, &QPlainTextEdit::textChanged, pause_, qOverload<>(&QTimer::start));
    // This first start shows the preview of the opened template before anything is typed.
    pause_->start();
    resize(1400, 850);
    setWindowState(windowState() | Qt::WindowMaximized);
}

QWidget* ReportDesigner::makeFieldTree() {
    fields_ = new QTreeWidget(this);
    fields_->setObjectName(QStringLiteral("fields"));
    fields_->setHeaderLabel(QStringLiteral("Data (click to insert)"));
    for (std::size_t i = 0; i < pipelines_.size(); ++i) {
        auto* top = new QTreeWidgetItem(fields_, {pipelines_[i].name});
        top->setData(0, kPipelineRole, int(i));
        for (const QString& field : pipelines_[i].fields) {
            auto* child = new QTreeWidgetItem(top, {field});
            child->setData(0, kPipelineRole, int(i));
            child->setData(0, kFieldRole, field);
        }
    }
    // designPipelines() puts the report's own rows first, so this opens the fields used most
    // directly.
    if (fields_->topLevelItemCount() > 0)
        fields_->topLevelItem(0)->setExpanded(true);
    // A single click writes a field's tag but not a section, so that a pipeline can be selected or
    // unfolded without changing the text. A section needs the item activated, as by a double click
    // or Enter.
    connect(fields_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent())
            insertTag(item, false);
    });
    connect(fields_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!item->parent())
            insertTag(item, true);
    });
    return fields_;
}

void ReportDesigner::insertTag(QTreeWidgetItem* item, bool section) {
    // data_ does not change after construction, so this list has the same order as pipelines_ and
    // the index kept in the item fits it.
    const std::vector<DesignPipeline> pipelines = designPipelines(data_);
    const DesignPipeline& pipeline =
        pipelines.at(std::size_t(item->data(0, kPipelineRole).toInt()));
    // An empty field name makes designerTag() return the section's pair of tags. The insertion
    // replaces selected text, if there is any.
    editor_->insertPlainText(
        designerTag(pipeline, section ? QString() : item->data(0, kFieldRole).toString()));
    editor_->setFocus();
}

// The counter's remainder by 2 names the file: calls give design-preview-0.pdf,
// design-preview-1.pdf, then design-preview-0.pdf again.
QString ReportDesigner::previewFile() {
    // Two files in turn: the view still holds the one it shows while the next is written.
    return QDir(ctx_.session.state().privateDirectory)
        .filePath(QStringLiteral("design-preview-%1.pdf").arg(previews_++ % 2));
}

void ReportDesigner::refreshPreview() {
    // A direct call also cancels a waiting timer, which would lay the same text out a second time.
    pause_->stop();
    const QString text = editor_->toPlainText();
    const QString problem = report_templates::syntaxProblem(text);
    // While a tag is half typed the reason is shown and the last good preview stays in view.
    if (!problem.isEmpty()) {
        problem_->setText(problem);
        return;
    }
    const QString file = previewFile();
    try {
        writeReportPdf(text, previewSample(data_, kPreviewRows), file);
    } catch (const Refusal& refused) {
        problem_->setText(refused.message());
        return;
    }
    problem_->clear();
    // The old document is let go only after the new file was written, so a refused layout also
    // leaves the last preview standing.
    preview_->close();
    preview_->load(file);
}

int ReportDesigner::previewPages() const {
    return preview_->pageCount();
}

bool ReportDesigner::saveTemplate() {
    const bool saved = runGuarded(ctx_, [this] {
        report_templates::save(ctx_.session.state().dataDirectory, name_, editor_->toPlainText());
    });
    // After a failed save the text still counts as modified, so closing asks about it again.
    if (saved)
        editor_->document()->setModified(false);
    return saved;
}

// The Close button, Esc and the window's own close control all end here, so the question cannot be
// passed by.
void ReportDesigner::reject() {
    if (editor_->document()->isModified()) {
        switch (
            ctx_.messages.ask(QStringLiteral("Save the changes to the template %1?").arg(name_))) {
            case Answer::Cancel:
                return;
            case Answer::Yes:
                // A save that fails keeps the window open, as Cancel does, so the edited text is
                // not lost.
                if (!saveTemplate())
                    return;
                break;
            case Answer::No:
                break;
        }
    }
    QDialog::reject();
}
