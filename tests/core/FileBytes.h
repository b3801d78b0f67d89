#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of a file, or none when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
