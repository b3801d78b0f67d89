/*
 * Puts messages and questions on screen as modal boxes over whichever window is active at the
 * time, and turns the button pressed into a bool or an Answer. Each call returns only once its box
 * is closed, so a caller can act on the result at once.
 */
#include "ui/MessageService.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString title() {
    return QApplication::applicationName();
}

}  // namespace

void DialogMessageService::show(MessageKind kind, const QString& text) {
    QWidget* parent = QApplication::activeWindow();
    switch (kind) {
        case MessageKind::Information:
            QMessageBox::information(parent, title(), text);
            break;
        case MessageKind::Warning:
            QMessageBox::warning(parent, title(), text);
            break;
        case MessageKind::Error:
            QMessageBox::critical(parent, title(), text);
            break;
    }
}

bool DialogMessageService::confirm(const QString& text, const QString& caption) {
    // Only Yes gives true, so dismissing the box counts as a refusal.
    return QMessageBox::question(QApplication::activeWindow(), caption, text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

Answer DialogMessageService::ask(const QString& text, const QString& caption) {
    const auto button = QMessageBox::question(
        QApplication::activeWindow(), caption, text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    if (button == QMessageBox::No)
        return Answer::No;
    // Whatever is neither Yes nor No, Escape included, ends as Cancel.
    return Answer::Cancel;
}
