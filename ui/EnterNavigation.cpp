/*
 * Turns Enter into Tab through one event filter shared by a form's focusable widgets. The filter
 * is a named child of the form, so it goes with the form and can be found again for widgets added
 * later.
 */
#include "ui/EnterNavigation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

class EnterFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Enter on the keypad carries KeypadModifier and still counts; Shift+Enter or Ctrl+Enter
        // passes through.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        QWidget* focus = QApplication::focusWidget();
        // An ignored key press travels on to the parent widget, which may be filtered too; only
        // the widget holding the focus acts on it.
        if (!focus || focus != watched)
            return false;
        if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
            qobject_cast<QAbstractItemView*>(focus)) {
            return false;
        }
        // A focused button is pressed; a check box is a field like any other.
        auto* button = qobject_cast<QAbstractButton*>(focus);
        if (button && !qobject_cast<QCheckBox*>(focus) && !qobject_cast<QRadioButton*>(focus)) {
            button->click();
            // Swallowing the key keeps the press from also reaching the dialog's default button.
            return true;
        }
        // Leaving the field runs its check, which may take the focus back.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focus, &tab);
        return true;
    }
};

}  // namespace

void installEnterNavigation(QWidget* form) {
    auto* filter = new EnterFilter(form);
    filter->setObjectName(QStringLiteral("enterNavigation"));
    const auto children = form->findChildren<QWidget*>();
    // Only widgets that exist at this moment are reached.
    for (QWidget* child : children) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(filter);
    }
}

void addToEnterNavigation(QWidget* form, QWidget* widget) {
    // Looking at direct children only avoids picking up the filter of a form nested inside;
    // without a filter nothing happens.
    if (auto* filter = form->findChild<QObject*>(QStringLiteral("enterNavigation"),
                                                 Qt::FindDirectChildrenOnly))
        widget->installEventFilter(filter);
}
