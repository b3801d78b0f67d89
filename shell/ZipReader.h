#pragma once

#include <QString>
#include <cstdint>
#include <functional>

struct zip;

// Reads a ZIP archive entry by entry. Reading an entry through to its end is
// what makes the library compare its CRC.
class ZipReader {
  public:
    struct Entry {
        QString name;
        qint64 size = 0;
        qint64 compressedSize = 0;
        bool encrypted = false;
        bool link = false;  // a Unix symbolic link by its mode bits
    };

    // Refuses (Refusal) an archive that cannot be opened or is inconsistent.
    explicit ZipReader(const QString& archivePath);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    qint64 count() const;
    Entry entry(qint64 index) const;
    // Passes the entry's bytes to sink in pieces; an empty text when all of
    // it was read and its CRC matched, else the library's reason.
    QString read(qint64 index, const std::function<bool(const char*, qint64)>& sink) const;

  private:
    zip* archive_ = nullptr;
};
