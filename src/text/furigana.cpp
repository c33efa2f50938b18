#include "text/furigana.h"

#include "text/kana.h"

namespace Furigana {

bool isKanji(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF) ||
           u == u'々' || u == u'ヶ' || u == u'〆';
}

QList<Run> parse(const QString& annotated) {
    QList<Run> runs;
    QString plain;
    for (qsizetype i = 0; i < annotated.size(); ++i) {
        const QChar c = annotated[i];
        if (c == u'{') {
            const qsizetype close = annotated.indexOf(u'}', i);
            if (close < 0) break;
            // The reading belongs to the kanji just before the brace.
            qsizetype start = plain.size();
            while (start > 0 && isKanji(plain[start - 1]))
                --start;
            if (start < plain.size()) {
                if (start > 0) runs.append({plain.left(start), {}});
                runs.append({plain.mid(start), annotated.mid(i + 1, close - i - 1)});
            } else if (!plain.isEmpty()) {
                runs.append({plain, {}});
            }
            plain.clear();
            i = close;
            continue;
        }
        plain += c;
    }
    if (!plain.isEmpty()) runs.append({plain, {}});
    return runs;
}

QString annotate(const QList<Run>& runs) {
    QString out;
    for (const Run& r : runs)
        out += r.reading.isEmpty() ? r.text : r.text + u'{' + r.reading + u'}';
    return out;
}

QString written(const QList<Run>& runs) {
    QString out;
    for (const Run& r : runs)
        out += r.text;
    return out;
}

QString reading(const QList<Run>& runs) {
    QString out;
    for (const Run& r : runs)
        out += r.reading.isEmpty() ? r.text : r.reading;
    return Kana::toHiragana(out);
}

QString letters(const QString& text) {
    QString out;
    for (QChar c : Kana::toHiragana(text)) {
        if (c.isSpace() || (c.isPunct() && c != u'ー')) continue;
        out += c;
    }
    return out;
}

bool readsAs(const QList<Run>& runs, const QString& expected) {
    for (const Run& r : runs) {
        bool kanji = false;
        for (QChar c : r.text)
            kanji = kanji || isKanji(c);
        if (kanji && r.reading.isEmpty()) return false;
    }
    return letters(reading(runs)) == letters(expected);
}

QList<Run> fromWords(const QList<Run>& words, const QString& expected) {
    QList<Run> runs;
    const auto add = [&runs](const QString& text, const QString& reading) {
        if (text.isEmpty()) return;
        if (reading.isEmpty() && !runs.isEmpty() && runs.last().reading.isEmpty())
            runs.last().text += text;
        else
            runs.append({text, reading});
    };
    for (const Run& w : words) {
        bool kanji = false;
        for (QChar c : w.text)
            kanji = kanji || isKanji(c);
        if (!kanji || w.reading.isEmpty()) {
            add(w.text, {});
            continue;
        }
        // Kana written before and after the kanji are read as written: 落ちる / おちる → 落{お}ちる.
        const QString yomi = Kana::toHiragana(w.reading);
        const QString text = w.text;
        qsizetype head = 0, tail = 0;
        while (head < text.size() && !isKanji(text[head]) && head < yomi.size() &&
               Kana::toHiragana(text[head]) == yomi[head])
            ++head;
        while (tail < text.size() - head && !isKanji(text[text.size() - 1 - tail]) &&
               tail < yomi.size() - head &&
               Kana::toHiragana(text[text.size() - 1 - tail]) == yomi[yomi.size() - 1 - tail])
            ++tail;
        const QString middle = text.mid(head, text.size() - head - tail);
        const QString middleYomi = yomi.mid(head, yomi.size() - head - tail);
        if (middleYomi.isEmpty()) return {};
        add(text.left(head), {});
        // Kana left between kanji (見え隠れ) cannot be placed: the word gets one reading.
        add(middle, middleYomi);
        add(text.right(tail), {});
    }
    if (!readsAs(runs, expected)) return {};
    return runs;
}

} // namespace Furigana
