/*
 * Qt stacks override cursors, so nested scopes unwind in order.
 */
#include "ui/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

Hourglass::Hourglass() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

Hourglass::~Hourglass() {
    QGuiApplication::restoreOverrideCursor();
}
