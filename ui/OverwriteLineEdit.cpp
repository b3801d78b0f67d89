/*
 * A line edit that replaces the character at the cursor while the shared Insert state is off, and
 * can upper-case what is entered. Typed characters are handled in keyPressEvent; text arriving by
 * other edits is caught through textEdited and compared with before_, the text as it last stood.
 */
#include "ui/OverwriteLineEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

const char* const kInsertProperty = "quillInsertMode";

}  // namespace

OverwriteLineEdit::OverwriteLineEdit(QWidget* parent) : QLineEdit(parent) {
    // What the operator puts in is upper-cased, whether typed, pasted, dropped
    // or pasted with the middle button; text the program set stays as it is.
    connect(this, &QLineEdit::textChanged, this, [this] { before_ = text(); });
    // Qt emits textEdited before textChanged, so before_ still holds the old text here.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        if (upperCase_)
            upperCaseWhatChanged(edited);
    });
}

// Finds the changed stretch between the common start and the common end: "AC" edited to "AbC"
// gives head 1, tail 1 and added "b", so the text becomes "ABC".
void OverwriteLineEdit::upperCaseWhatChanged(const QString& edited) {
    qsizetype head = 0;
    while (head < edited.size() && head < before_.size() && edited[head] == before_[head])
        ++head;
    qsizetype tail = 0;
    // Taking head off both lengths keeps the two ends from overlapping: "AA" grown to "AAA" gives
    // head 2 and tail 0.
    while (tail < edited.size() - head && tail < before_.size() - head &&
           edited[edited.size() - 1 - tail] == before_[before_.size() - 1 - tail]) {
        ++tail;
    }
    const QString added = edited.mid(head, edited.size() - head - tail);
    if (added == added.toUpper())
        return;
    // setText moves the cursor to the end, so its place is kept and put back.
    const int cursor = cursorPosition();
    setText(edited.left(head) + added.toUpper() + edited.right(tail));
    setCursorPosition(cursor);
}

bool OverwriteLineEdit::insertMode() {
    // An unset property reads as false, so the program starts in overwrite mode.
    return qApp && qApp->property(kInsertProperty).toBool();
}

void OverwriteLineEdit::setInsertMode(bool on) {
    if (qApp)
        qApp->setProperty(kInsertProperty, on);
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
    if (upperCase_)
        text = text.toUpper();
    // Selecting the next character makes insert() replace it: X typed at position 1 of "ABC" gives
    // "AXC". At the end of the text, or over a selection, a plain insert already does the right
    // thing.
    if (!insertMode() && !hasSelectedText() && cursorPosition() < this->text().size()) {
        setSelection(cursorPosition(), 1);
    }
    insert(text);
}

void OverwriteLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Waits for the event loop, because the mouse press that gave the focus would otherwise clear
    // the selection.
    if (selectAllOnEntry_)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
