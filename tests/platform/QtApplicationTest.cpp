#include "platform/QtApplication.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvik;

TEST(QtApplication, MakesOneApplicationAndTakesTheHostIcon) {
    EXPECT_TRUE(ensureQtApplication());
    EXPECT_FALSE(ensureQtApplication()); // the existing one is used
    ASSERT_NE(QGuiApplication::instance(), nullptr);

    QTemporaryDir dir;
    QString icon = dir.filePath(QStringLiteral("main.ico"));
    qint64 before = QGuiApplication::windowIcon().cacheKey();
    EXPECT_FALSE(loadApplicationIcon(icon)); // absent: nothing changes
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), before);

    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(icon, "ICO"));
    EXPECT_TRUE(loadApplicationIcon(icon));
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    EXPECT_NE(QGuiApplication::windowIcon().cacheKey(), before);

    QString broken = dir.filePath(QStringLiteral("broken.ico"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an icon");
    file.close();
    qint64 loaded = QGuiApplication::windowIcon().cacheKey();
    EXPECT_FALSE(loadApplicationIcon(broken));
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), loaded);
}
