#include "ui/OverwriteLineEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {
const char* const kInsertProperty = "quillInsertMode";
}

OverwriteLineEdit::OverwriteLineEdit(QWidget* parent) : QLineEdit(parent) {}

bool OverwriteLineEdit::insertMode() { return qApp && qApp->property(kInsertProperty).toBool(); }

void OverwriteLineEdit::setInsertMode(bool on) {
    if (qApp) qApp->setProperty(kInsertProperty, on);
}

void OverwriteLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setInsertMode(!insertMode());
        return;
    }
    QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!printable) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (upperCase_) text = text.toUpper();
    if (!insertMode() && !hasSelectedText() && cursorPosition() < this->text().size()) {
        setSelection(cursorPosition(), 1);
    }
    insert(text);
}

void OverwriteLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (selectAllOnEntry_) QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
