/*
 * Each marked widget has one entry in marks_, and every change to that table goes through set. A
 * first mark saves the widget's look before painting it, an empty reason puts that look back, and
 * the buttons follow whether the table is empty.
 */
#include "ui/FieldMarker.h"

#include <QAbstractButton>
#include <QWidget>

FieldMarker::FieldMarker(QObject* parent) : QObject(parent) {}

void FieldMarker::addButton(QAbstractButton* button) {
    buttons_ << button;
    updateButtons();
}

void FieldMarker::set(QWidget* field, const QString& reason) {
    auto it = marks_.find(field);
    if (reason.isEmpty()) {
        if (it == marks_.end())
            return;
        field->setPalette(it->palette);
        field->setToolTip(it->toolTip);
        marks_.erase(it);
    } else if (it != marks_.end()) {
        // The saved palette and hint stay those from before the first mark; saving them again here
        // would keep yellow as the look to restore.
        it->reason = reason;
        field->setToolTip(reason);
        return;
    } else {
        marks_.insert(field, Mark{reason, field->palette(), field->toolTip()});
        paintMarked(field);
        field->setToolTip(reason);
    }
    updateButtons();
    emit countChanged(count());
}

void FieldMarker::paintMarked(QWidget* widget) {
    QPalette yellow = widget->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    yellow.setColor(QPalette::Text, Qt::black);
    widget->setPalette(yellow);
}

void FieldMarker::clearAll() {
    // clear erases from marks_, so the loop walks a copy of the keys.
    const QList<QWidget*> fields = marks_.keys();
    for (QWidget* field : fields)
        clear(field);
}

void FieldMarker::updateButtons() {
    for (const QPointer<QAbstractButton>& b : buttons_) {
        if (b)
            b->setEnabled(marks_.isEmpty());
    }
}
