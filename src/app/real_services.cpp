#include "app/real_services.h"

#include <QApplication>
#include <QFont>

void RealServices::setUpApplication() {
    // No display name: the X11 platform would append it to every window's title but the one
    // that ends with it, and the editor's title is its own.
    // Japanese glyph forms everywhere, so kanji never fall back to Chinese forms.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP")));
}
