#include "text/kana.h"

QChar Kana::toHiragana(QChar c) {
    const char16_t u = c.unicode();
    // Each of these sits exactly 0x60 above its hiragana.
    if ((u >= u'ァ' && u <= u'ヶ') || u == u'ヽ' || u == u'ヾ') return QChar(char16_t(u - 0x60));
    return c;
}

QString Kana::toHiragana(QString text) {
    for (QChar& c : text)
        c = toHiragana(c);
    return text;
}

bool Kana::isKana(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'ぁ' && u <= u'ゖ') || u == u'ゝ' || u == u'ゞ' || (u >= u'ァ' && u <= u'ヺ') ||
           (u >= u'ー' && u <= u'ヾ') || (u >= u'ｦ' && u <= u'ﾟ');
}
