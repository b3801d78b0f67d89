#include "app/ui/KeyboardStatus.h"

#include "ui/OverwriteLineEdit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>

KeyboardStatus::KeyboardStatus(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setContentsMargins(4, 0, 12, 0);
    qApp->installEventFilter(this);
    refresh();
}

bool KeyboardStatus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // The application sees a key once for every widget it travels up through;
    // it counts once, where it reaches the widget with the focus.
    QObject* focus = QApplication::focusWidget();
    if (!focus)
        focus = QGuiApplication::focusObject();
    if (watched != focus)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).isLetter()) {
        const bool shifted = key->modifiers() & Qt::ShiftModifier;
        caps_ = text.at(0).isUpper() != shifted;
    }
    // Only keys that differ with Num Lock tell its state: digits and the point
    // say on, the navigation keys of the keypad say off; Enter and the
    // operators type the same either way.
    if (key->modifiers() & Qt::KeypadModifier) {
        const bool digit =
            text.size() == 1 && (text.at(0).isDigit() || text.at(0) == QLatin1Char('.') ||
                                 text.at(0) == QLatin1Char(','));
        const bool navigation = text.isEmpty() && key->key() != Qt::Key_Enter &&
                                key->key() != Qt::Key_Return && key->key() != Qt::Key_NumLock;
        if (digit)
            num_ = true;
        if (navigation)
            num_ = false;
    }
    if (key->key() == Qt::Key_CapsLock && press)
        caps_ = !caps_;
    if (key->key() == Qt::Key_NumLock && press)
        num_ = !num_;
    refresh();
    return false;
}

void KeyboardStatus::refresh() {
    const auto state = [](const char* name, bool on) {
        return on ? QString::fromLatin1(name)
                  : QStringLiteral("<span style='color:gray'>%1</span>").arg(QLatin1String(name));
    };
    setText(state("CAPS", caps_) + QStringLiteral("&nbsp;&nbsp;") + state("NUM", num_) +
            QStringLiteral("&nbsp;&nbsp;") + state("INS", OverwriteLineEdit::insertMode()));
}
