#include "app/real_services.h"
#include "platform/embedded_picture.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>
#include <malloc.h>

void RealServices::setUpApplication() {
    setUpIdentity();
    // No display name: the X11 platform would append it to every window's title but the one
    // that ends with it, and the editor's title is its own.
    // Japanese glyph forms everywhere, so kanji never fall back to Chinese forms.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP")));
    // Qt's own boxes in Japanese (はい／いいえ／キャンセル), whatever the system's language: every
    // other text of the game is Japanese too.
    auto* qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    else
        delete qtTexts;
    // Pictures of 128 KiB and more (backgrounds, banners, glows) always get pages of their own,
    // given back when freed. Left to itself the allocator raises that bound after the first
    // such free and serves the next ones from the heap, which then only grows: a game that
    // posed a hundred questions held 5 MB more than one that posed a few.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void RealServices::setUpIdentity() {
    // On Wayland this is the window's app id, by which the compositor finds the entry's icon and
    // name; X11 window managers read the icon itself from each window.
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopEntryId));
    // The picture the package installs for the entry, compiled in as plain pixels so that a
    // build folder and an installed game show the same, with nothing to decode before the window.
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(EmbeddedPicture::load(QStringLiteral("icon")))));
}
