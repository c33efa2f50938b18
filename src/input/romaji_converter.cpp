#include "input/romaji_converter.h"

#include "input/romaji_table.h"
#include "text/u16_text.h"

namespace {

enum class Match { None, Prefix, Whole };

struct Found {
    Match match = Match::None;
    std::u16string_view kana;
};

Found look(const QString& spelled) {
    const QByteArray key = spelled.toLatin1();
    const std::string_view s(key.constData(), static_cast<size_t>(key.size()));
    Found found;
    for (const RomajiSpelling& r : romajiTable()) {
        if (r.romaji == s) return {Match::Whole, r.kana};
        if (r.romaji.size() > s.size() && r.romaji.substr(0, s.size()) == s) found.match = Match::Prefix;
    }
    return found;
}

bool isConsonant(QChar c) {
    return c >= u'a' && c <= u'z' && !QStringLiteral("aiueo").contains(c);
}

} // namespace

QString RomajiConverter::feed(QChar typed) {
    const QChar key = typed.toLower();
    const bool known = (key >= u'a' && key <= u'z') || key == u'\'' || key == u'-';
    if (!known) {
        m_pending.clear();
        return {};
    }
    // "kk", "ss", …, and "tch" as in "matcha": the first letter is a small っ.
    if (m_pending.size() == 1 && isConsonant(key) && key != u'n' &&
        (m_pending[0] == key || (m_pending == u"t" && key == u'c'))) {
        m_pending = key;
        return QStringLiteral("っ");
    }
    if (m_pending.isEmpty()) return start(key);
    const Found found = look(m_pending + key);
    if (found.match == Match::Whole) {
        m_pending.clear();
        return toQString(found.kana);
    }
    if (found.match == Match::Prefix) {
        m_pending += key;
        return {};
    }
    // A lone "n" that cannot go on is ん: before a consonant other than n and y, or before "-".
    const bool n = m_pending == u"n";
    m_pending.clear();
    return n ? QStringLiteral("ん") + start(key) : start(key);
}

QString RomajiConverter::start(QChar key) {
    const Found found = look(QString(key));
    if (found.match == Match::Whole) return toQString(found.kana);
    if (found.match == Match::Prefix) m_pending = key;
    return {};
}

bool RomajiConverter::dropPending() {
    if (m_pending.isEmpty()) return false;
    m_pending.clear();
    return true;
}
