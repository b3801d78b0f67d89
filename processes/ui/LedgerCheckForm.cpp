/*
 * Offers rebuilding and verifying of the ledgers and shows the run as a growing list of lines in a
 * read-only box. Status texts arrive through showStatus and results through lineDone; both edit
 * the same list and redraw the box. The flag stepShown_ links them, telling whether the last line
 * is provisional and may be overwritten.
 */
#include "processes/ui/LedgerCheckForm.h"

#include "data/Session.h"
#include "processes/LedgerCheck.h"
#include "ui/AppContext.h"
#include "ui/MessageService.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

const FieldDef kFields[] = {
    {.name = "rebuild", .label = "&Rebuild", .kind = FieldKind::Check},
    {.name = "verify", .label = "Veri&fy", .kind = FieldKind::Check},
};

}  // namespace

LedgerCheckForm::LedgerCheckForm(AppContext& ctx, QWidget* parent) : RunForm(ctx, kFields, parent) {
    setWindowTitle(QStringLiteral("Verify/Rebuild Ledgers"));
    addHeading("rebuild", QStringLiteral("Options"));
    statusPanel()->hide();
    box_ = new QPlainTextEdit(this);
    box_->setObjectName(QStringLiteral("statusBox"));
    box_->setReadOnly(true);
    box_->setFocusPolicy(Qt::NoFocus);
    box_->setLineWrapMode(QPlainTextEdit::NoWrap);
    box_->setMinimumSize(box_->fontMetrics().averageCharWidth() * 100,
                         box_->fontMetrics().lineSpacing() * 20);
    // Inserting at the row count minus one puts the box just above the layout's last row.
    pageLayout(0)->insertRow(pageLayout(0)->rowCount() - 1, box_);
    setChecked("verify", true);
    for (const char* name : {"rebuild", "verify"})
        connect(widgetAs<QCheckBox>(name), &QCheckBox::toggled, this,
                &LedgerCheckForm::updateStart);
    // The same condition is tested again in save(), so a run with neither option chosen does
    // nothing.
    setStartCondition([this] { return checked("rebuild") || checked("verify"); });
    moveFocus(widget("verify"));
}

void LedgerCheckForm::showLines() {
    box_->setPlainText(lines_.join(QLatin1Char('\n')));
    box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->maximum());
}

// A step at work shows on a line of its own until its result replaces it.
void LedgerCheckForm::showStatus(const QString& text) {
    // Only texts ending in "..." announce a step; others, such as "Completed", do not enter the
    // box.
    if (!text.endsWith(QLatin1String("...")))
        return;
    // Two announcements in a row share one line: "Preparing..." is overwritten by the next step's
    // text, and that by its result.
    if (stepShown_)
        lines_.last() = text;
    else
        lines_ << text;
    stepShown_ = true;
    showLines();
}

void LedgerCheckForm::lineDone(const QString& line) {
    if (stepShown_)
        lines_.last() = line;
    else
        lines_ << line;
    stepShown_ = false;
    showLines();
    paintNow(true);
}

void LedgerCheckForm::save() {
    LedgerCheckOptions options;
    options.rebuild = checked("rebuild");
    options.verify = checked("verify");
    if (!options.rebuild && !options.verify)
        return;
    // List and flag are reset together, because a set flag promises that the list has a last line
    // to replace.
    lines_.clear();
    stepShown_ = false;
    showLines();
    QString message;
    const bool finished = runWork([&] {
        LedgerCheck check(context().session.db(), feedback(),
                          [this](const QString& line) { lineDone(line); });
        message = check.run(options).message;
    });
    if (finished)
        context().messages.information(message);
    resetStatus();
    moveFocus(widget("verify"));
}
