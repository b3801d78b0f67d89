/*
 * Opens a ZIP archive through libzip, describes its entries and streams their bytes to a caller.
 * The constructor either leaves an open handle or throws Refusal, so the other methods use
 * archive_ without testing it. entry() also throws on failure, while read() hands its reason back
 * as text.
 */
#include "shell/ZipReader.h"

#include "data/Refusal.h"

#include <sys/stat.h>
#include <zip.h>
#include <QFile>

namespace {

constexpr qint64 kChunk = 64 * 1024;

QString openError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipReader::ZipReader(const QString& archivePath) {
    int code = 0;
    archive_ =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    // ZIP_EXCL is not passed, so this code cannot mean that the archive file itself already
    // exists; it comes from the consistency check meeting a name twice.
    if (!archive_ && code == ZIP_ER_EXISTS) {
        throw Refusal(
            QStringLiteral("%1 holds the same file name twice; it is no backup of the data files")
                .arg(archivePath));
    }
    if (!archive_) {
        throw Refusal(QStringLiteral("%1 cannot be read as a ZIP archive: %2")
                          .arg(archivePath, openError(code)));
    }
}

ZipReader::~ZipReader() {
    zip_discard(archive_);
}

qint64 ZipReader::count() const {
    return zip_get_num_entries(archive_, 0);
}

ZipReader::Entry ZipReader::entry(qint64 index) const {
    Entry e;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        throw Refusal(QStringLiteral("Entry %1 of the archive cannot be read: %2")
                          .arg(index)
                          .arg(QString::fromUtf8(zip_strerror(archive_))));
    }
    e.name = QString::fromUtf8(st.name);
    // -1 marks a size the archive does not give, which keeps it apart from a real size of 0.
    e.size = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : -1;
    e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(st.comp_size) : -1;
    e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_, static_cast<zip_uint64_t>(index), 0, &opsys,
                                         &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
        // Unix hosts keep the file mode in the upper 16 bits: 0xA1FF0000 shifts down to 0xA1FF,
        // octal 120777, a link. For other hosts link stays false.
        e.link = S_ISLNK(static_cast<mode_t>(attributes >> 16));
    }
    return e;
}

QString ZipReader::read(qint64 index, const std::function<bool(const char*, qint64)>& sink) const {
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return QString::fromUtf8(zip_strerror(archive_));
    QByteArray buffer(kChunk, Qt::Uninitialized);
    QString problem;
    for (;;) {
        const zip_int64_t n =
            zip_fread(file, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (n < 0) {
            problem = QString::fromUtf8(zip_file_strerror(file));
            break;
        }
        if (n == 0)
            break;
        // With an empty sink the loop still reads to the end, so the CRC is checked without
        // passing the bytes on.
        if (sink && !sink(buffer.constData(), n)) {
            problem = QStringLiteral("could not be written out");
            break;
        }
    }
    // Closing happens on the failure paths too, and an earlier problem takes precedence over the
    // close code.
    const int closed = zip_fclose(file);
    if (problem.isEmpty() && closed != 0)
        problem = openError(closed);
    return problem;
}
