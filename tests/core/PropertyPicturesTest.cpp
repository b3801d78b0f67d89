/*
 * Checks how picture paths are turned into the text a property stores and back again, and which
 * defaults a new property's columns report. A path inside the data directory is shortened on
 * storing and resolved against that directory on reading, while a path outside it passes through
 * both ways unchanged.
 */
#include "masters/PropertyPictures.h"
#include "masters/PropertyStore.h"
#include "tests/QtPrinters.h"
#include "tests/core/StartedDataDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using PropertyPicturesTest = StartedDataDir;

TEST_F(PropertyPicturesTest, PictureInTheDataDirectoryIsKeptRelativeAndOneTooLongIsRefused) {
    using namespace property_pictures;
    const QString data = dataDir().path();
    ASSERT_TRUE(ensureFolder(data));
    const QString inside = folder(data) + QStringLiteral("/house.jpg");
    ASSERT_TRUE(QFile(inside).open(QIODevice::WriteOnly));
    const QString kept = storedPath(data, inside);
    EXPECT_EQ(kept, QStringLiteral("propimg/house.jpg"));
    // canonicalFilePath is empty for a missing file, so this comparison means something because
    // the picture was created above.
    EXPECT_EQ(QFileInfo(filePath(data, kept)).canonicalFilePath(),
              QFileInfo(inside).canonicalFilePath());
    EXPECT_EQ(pathProblem(kept), QString());

    // A picture elsewhere keeps its full path, which the column may not hold.
    QTemporaryDir elsewhere;
    // The file name alone has 64 characters, 60 of them x, before the directory path is added.
    const QString deep = elsewhere.path() + QStringLiteral("/") + QString(60, QLatin1Char('x')) +
                         QStringLiteral(".jpg");
    ASSERT_TRUE(QFile(deep).open(QIODevice::WriteOnly));
    const QString full = storedPath(data, deep);
    EXPECT_TRUE(QDir::isAbsolutePath(full)) << full.toStdString();
    EXPECT_EQ(filePath(data, full), full);
    EXPECT_FALSE(pathProblem(full).isEmpty());
    // No picture stays an empty path and is not turned into the data directory itself.
    EXPECT_EQ(storedPath(data, QString()), QString());
}

TEST_F(PropertyPicturesTest, ColumnDefaultsReadAsStored) {
    const QVariantMap defaults = property_store::columnDefaults();
    EXPECT_EQ(defaults.value("price").toLongLong(), 100);
    EXPECT_EQ(defaults.value("rooms").toInt(), 1);
    EXPECT_EQ(defaults.value("code").toString(), QStringLiteral("*Change*"));
    EXPECT_EQ(defaults.value("found").toBool(), false);
    // A column without a default is left out of the map; reading its value would just give an
    // invalid QVariant.
    EXPECT_FALSE(defaults.contains("listed"));
}

}  // namespace
