/*
 * Gives a run's form its status line, progress bar and guarded start button, and carries out the
 * work on the calling thread. runWork() disables the form, calls the work and enables the form
 * again; meanwhile the work reports through the callbacks of feedback(), which update the widgets
 * and let the window paint. updateStart() alone decides whether the start button is enabled and is
 * called again whenever the confirmation, the field marks, the extra condition or the running
 * state changes.
 */
#include "processes/ui/RunForm.h"

#include "data/ModuleCodes.h"
#include "ui/AppContext.h"
#include "ui/FieldMarker.h"
#include "ui/FormButton.h"
#include "ui/Hourglass.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <exception>

namespace {

const QString kWaiting = QStringLiteral("Waiting To Process");
// Status texts arrive per debtor; painting each would cost the run more than it shows.
constexpr qint64 kPaintIntervalMs = 40;

}  // namespace

RunForm::RunForm(AppContext& ctx, std::span<const FieldDef> fields, QWidget* parent)
    : FieldForm(ctx, fields, {}, parent) {
    // Null when the form's field definitions include no "confirm" field; each later use has to
    // test for that.
    confirm_ = findChild<QLineEdit*>(QStringLiteral("confirm"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setFrameShape(QFrame::StyledPanel);
    note_->hide();
    status_ = new QLabel(kWaiting, this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    QFormLayout* form = pageLayout(0);
    form->addRow(note_);
    form->addRow(status_);
    form->addRow(progress_);
    saveButton()->setText(QStringLiteral("&Start"));
    if (confirm_)
        connect(confirm_, &QLineEdit::textChanged, this, &RunForm::updateStart);
    // The marker enables the button whenever no field is marked; the
    // confirmation has the last word.
    connect(&marker(), &FieldMarker::countChanged, this, &RunForm::updateStart);
    // The timer must be running before paintNow() first asks for the elapsed time.
    lastPaint_.start();
    updateStart();
}

bool RunForm::confirmed() const {
    // The comparison is exact: "yes" or "YES " does not confirm.
    return !confirm_ || confirm_->text() == QLatin1String("YES");
}

void RunForm::setNote(const QStringList& lines) {
    note_->setText(lines.join(QLatin1Char('\n')));
    // A single paragraph wraps at a readable width; lines of their own keep their breaks.
    const bool paragraph = lines.size() == 1;
    note_->setWordWrap(paragraph);
    if (paragraph)
        note_->setMinimumWidth(note_->fontMetrics().averageCharWidth() * 90);
    note_->show();
}

void RunForm::addHeading(const char* firstField, const QString& title) {
    QFormLayout* form = pageLayout(0);
    int row = -1;
    QFormLayout::ItemRole role{};
    // Finds the row the field stands in; inserting the heading at that row pushes the field down
    // by one. Should the field not be found, row stays -1 and the heading is added at the end.
    form->getWidgetPosition(widget(firstField), &row, &role);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    form->insertRow(row, heading);
}

void RunForm::setStartCondition(std::function<bool()> condition) {
    startCondition_ = std::move(condition);
    updateStart();
}

void RunForm::updateStart() {
    const bool conditionMet = !startCondition_ || startCondition_();
    startButton()->setEnabled(!running_ && marker().count() == 0 && confirmed() && conditionMet);
}

QPushButton* RunForm::addBackupButton() {
    QPushButton* backup = makeButton(this, QStringLiteral("&Backup"), "backup");
    buttonRow()->addWidget(backup);
    connect(backup, &QPushButton::clicked, this, [this] { run([this] { openBackup(); }); });
    return backup;
}

void RunForm::openBackup() {
    if (context().allowed(module::kBackupDataFiles))
        context().openLinkedForm(module::kBackupDataFiles, 0, this);
    if (confirm_)
        moveFocus(confirm_);
}

RunFeedback RunForm::feedback() {
    // The callbacks capture this form, so the feedback must not be used after the form is gone.
    RunFeedback f;
    f.progress = [this](int percent) {
        progress_->setValue(percent);
        if (context().showProgress)
            context().showProgress(percent);
        paintNow(true);
    };
    f.status = [this](const QString& text) {
        showStatus(text);
        paintNow(false);
    };
    return f;
}

void RunForm::showStatus(const QString& text) {
    status_->setText(text);
}

void RunForm::paintNow(bool force) {
    // With a paint at 0 ms, texts at 10 and 30 ms only change the label; one at 50 ms is past the
    // 40 ms interval and paints. Progress changes pass force and skip this test.
    if (!force && lastPaint_.elapsed() < kPaintIntervalMs)
        return;
    lastPaint_.restart();
    // Repaints are handled but clicks and keys are held back, so the operator cannot start
    // something else in the middle of the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RunForm::setBusy(bool busy) {
    // Set before updateStart(), which reads it to keep the start button disabled during the run.
    running_ = busy;
    setEnabled(!busy);
    updateStart();
    // Disabling the form took the focus away; the confirmation is where the next run starts.
    if (!busy && confirm_)
        moveFocus(confirm_);
}

bool RunForm::runWork(const std::function<void()>& work) {
    std::exception_ptr failure;
    setBusy(true);
    showStatus(QStringLiteral("Preparing..."));
    paintNow(true);
    try {
        Hourglass busy;
        work();
    } catch (...) {
        // The error is only kept here, so that the hourglass is gone and the form enabled before
        // it is reported. It is thrown again inside run() below, which does the reporting.
        failure = std::current_exception();
    }
    setBusy(false);
    if (context().showProgress)
        context().showProgress(-1);
    if (!failure) {
        // After success the last status text and the confirmation stay as they are; a form that
        // wants them cleared calls resetStatus() itself.
        progress_->setValue(100);
        return true;
    }
    resetStatus();
    run([&failure] { std::rethrow_exception(failure); });
    return false;
}

void RunForm::resetStatus() {
    status_->setText(kWaiting);
    progress_->setValue(0);
    // Clearing the field emits textChanged, so updateStart() disables the start button until YES
    // is typed again.
    if (confirm_)
        confirm_->clear();
}
