// What the desktop knows the game by: the desktop entry's id and the icon, set before the window.
#include "app/real_services.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

TEST(DesktopIdentity, TheApplicationNamesTheDesktopEntryThePackageInstalls) {
    RealServices::setUpIdentity();
    const QString id = QGuiApplication::desktopFileName();
    EXPECT_EQ(id.toStdString(), "invalid.yonaga_lab.hirari_mojidama");
    EXPECT_TRUE(
        QFile::exists(QStringLiteral(HIRARI_SOURCE_DIR "/packaging/") + id + QStringLiteral(".desktop")));
}

TEST(DesktopIdentity, EveryWindowWearsTheIconThePackageInstalls) {
    RealServices::setUpIdentity();
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // The build folder's icon.png is the file installed under share/icons.
    const QImage installed =
        QImage(QStringLiteral(HIRARI_BUILD_DIR "/pictures/icon.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(installed.isNull());
    ASSERT_EQ(icon.availableSizes(), QList<QSize>{installed.size()});
    EXPECT_EQ(icon.pixmap(installed.size()).toImage().convertToFormat(QImage::Format_ARGB32), installed);
}
