#include "app/real_services.h"

#include <QApplication>
#include <QFont>

void RealServices::setUpApplication() {
    QApplication::setApplicationDisplayName(QStringLiteral("ひらり文字玉2"));
    // Japanese glyph forms everywhere, so kanji never fall back to Chinese forms.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP")));
}
