#pragma once

#include <gtest/gtest.h>
#include <zip.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The bytes of a file, or none when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The entry names of a ZIP archive, none when it cannot be opened.
inline QStringList entryNames(const QString& archive) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    QStringList names;
    if (!z)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, i, 0));
    zip_discard(z);
    return names;
}
