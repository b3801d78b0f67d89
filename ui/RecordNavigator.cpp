/*
 * Lays out four buttons in a row and passes their clicks on as signals. It keeps no position of
 * its own: the owner does the moving, then calls setPosition to have the buttons match.
 */
#include "ui/RecordNavigator.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace {

QToolButton* button(QWidget* parent, const char* icon, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

RecordNavigator::RecordNavigator(QWidget* parent)
    : QWidget(parent),
      first_(button(this, "go-first", tr("First"))),
      prior_(button(this, "go-previous", tr("Prior"))),
      next_(button(this, "go-next", tr("Next"))),
      last_(button(this, "go-last", tr("Last"))) {
    auto* layout = new QHBoxLayout(this);
    // Without margins the buttons line up with whatever else shares the owner's row.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : {first_, prior_, next_, last_})
        layout->addWidget(b);
    connect(first_, &QToolButton::clicked, this, &RecordNavigator::first);
    connect(prior_, &QToolButton::clicked, this, &RecordNavigator::prior);
    connect(next_, &QToolButton::clicked, this, &RecordNavigator::next);
    connect(last_, &QToolButton::clicked, this, &RecordNavigator::last);
}

void RecordNavigator::setPosition(int row, int count) {
    // The row counts from 0. Row 0 of 3 leaves only next and last enabled, row 2 of 3 only first
    // and prior, and a count of 0 with row 0 disables all four.
    first_->setEnabled(row > 0);
    prior_->setEnabled(row > 0);
    next_->setEnabled(row + 1 < count);
    last_->setEnabled(row + 1 < count);
}
