#include "PictureSets.h"

#include "EarlyFormulaPictures.h"

#include "platform/DocumentModel.h"

#include <QDirIterator>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvik;

namespace {

// Every picture the earlier build's reports name, as they name it.
const QSet<QString> kNames = [] {
    QSet<QString> names;
    for (const char* name : test::kEarlyFormulaPictures) {
        names.insert(QString::fromLatin1(name));
    }
    return names;
}();

bool dark(QRgb pixel) {
    return qGray(pixel) < 128;
}

} // namespace

TEST(EarlyFormulaPictures, AllThirtyFivePicturesAreWrittenUnderTheirNames) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    pictures::drawEarlyFormulaPictures(folder.path());

    QSet<QString> written;
    QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        written.insert(QDir(folder.path()).relativeFilePath(files.next()));
    }
    EXPECT_EQ(kNames.size(), 35);
    EXPECT_EQ(written, kNames);

    for (const QString& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString file = folder.filePath(name);
        QImage image;
        ASSERT_TRUE(image.load(file, "JPEG"));

        // As the report shows it: a line of formula, neither a speck nor wider than the page's
        // text.
        const doc::Picture shown = doc::readPictureFile(file);
        EXPECT_GT(shown.widthPoints, 30);
        EXPECT_LT(shown.widthPoints, 420);
        EXPECT_GT(shown.heightPoints, 15);
        EXPECT_LT(shown.heightPoints, 100);
        // Fine enough to print sharp.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 288, 1);

        // Black strokes on white, all of them inside the picture: the border is white and
        // enough of the inside is ink.
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool border =
                    x < 4 || y < 4 || x >= image.width() - 4 || y >= image.height() - 4;
                if (border) {
                    ASSERT_GT(qGray(image.pixel(x, y)), 230) << "at " << x << ", " << y;
                } else if (dark(image.pixel(x, y))) {
                    ++ink;
                }
            }
        }
        EXPECT_GT(ink, image.width() * image.height() / 50);
        EXPECT_LT(ink, image.width() * image.height() / 3);
    }
}

TEST(EarlyFormulaPictures, TheEarlierHostFolderHoldsEveryPictureItsReportsName) {
    const QDir folder(QStringLiteral(TARVIK_EARLY_PICTURE_FOLDER));
    QSet<QString> wanted = kNames;
    for (const char* name : {"1.1.01.jpg", "1.1.02.jpg", "1.1.03.jpg"}) {
        wanted.insert(QString::fromLatin1(name));
    }
    QSet<QString> staged;
    QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        staged.insert(folder.relativeFilePath(files.next()));
    }
    // Nothing of the lattice column, which the earlier build does not have.
    EXPECT_EQ(staged, wanted);
}
