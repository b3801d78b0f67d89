#include "app/ui/KeyboardStatus.h"

#include "ui/OverwriteLineEdit.h"

#include <QApplication>
#include <QKeyEvent>

KeyboardStatus::KeyboardStatus(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setContentsMargins(4, 0, 12, 0);
    qApp->installEventFilter(this);
    refresh();
}

bool KeyboardStatus::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).isLetter()) {
        const bool shifted = key->modifiers() & Qt::ShiftModifier;
        caps_ = text.at(0).isUpper() != shifted;
    }
    if ((key->modifiers() & Qt::KeypadModifier) && text.size() == 1) {
        num_ = text.at(0).isDigit();
    }
    if (key->key() == Qt::Key_CapsLock && event->type() == QEvent::KeyPress)
        caps_ = !caps_;
    if (key->key() == Qt::Key_NumLock && event->type() == QEvent::KeyPress)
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
