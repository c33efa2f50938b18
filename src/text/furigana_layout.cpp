#include "text/furigana_layout.h"

#include "text/kana.h"

#include <algorithm>
#include <limits>

FuriganaLayout::FuriganaLayout(const QList<Furigana::Run>& runs, const Advance& written,
                               const Advance& reading, qreal readingSize)
    : m_written(Furigana::written(runs)), m_advance(written), m_spaceBefore(m_written.size() + 1, 0.0) {
    const qreal reach = Overhang * readingSize;
    const qreal tightest = -Tightest * readingSize;
    const qreal air = Air * readingSize;
    qreal x = 0;                                               // where the next run starts, spaces included
    qsizetype at = 0;                                          // its first letter in the written form
    qreal lastRight = -std::numeric_limits<qreal>::infinity(); // the last reading's end
    for (qsizetype k = 0; k < runs.size(); ++k) {
        const Furigana::Run& run = runs[k];
        const qreal base = written(run.text);
        if (run.reading.isEmpty() || run.text.isEmpty()) {
            x += base;
            at += run.text.size();
            continue;
        }
        // Only a kana beside the kanji may be reached over: a kanji has its own reading, and
        // punctuation or Latin letters would read as part of it.
        const auto kanaBeside = [&](qsizetype other, bool before) -> qreal {
            if (other < 0 || other >= runs.size() || !runs[other].reading.isEmpty() ||
                runs[other].text.isEmpty())
                return 0;
            const QChar c = before ? runs[other].text.back() : runs[other].text.front();
            return Kana::isKana(c) ? std::min(reach, written(QString(c))) : 0;
        };
        const qreal left = std::max<qreal>(0, std::min(kanaBeside(k - 1, true), x - lastRight - air));
        const qreal right = kanaBeside(k + 1, false);

        const qsizetype letters = run.reading.size();
        qreal spacing = 0;
        qreal width = reading(run.reading);
        qreal over = width - base; // what the reading sticks out past its kanji
        if (over > left + right && letters > 1) {
            spacing = std::max(tightest, -(over - left - right) / qreal(letters - 1));
            width += spacing * qreal(letters - 1);
            over = width - base;
        }
        const qreal opened = std::max<qreal>(0, over - left - right);
        const qreal reached = over - opened;
        // Centred where it can be; a side without room leaves its share to the other.
        qreal onLeft = reached / 2;
        if (reached > 0) onLeft = std::clamp(std::max(reached / 2, reached - right), qreal(0), left);

        // What is missing opens the kanji 1:2:1, half a share before and after, one between.
        const qsizetype n = run.text.size();
        const qreal share = opened / qreal(n);
        m_spaceBefore[at] += share / 2;
        for (qsizetype i = 1; i < n; ++i)
            m_spaceBefore[at + i] += share;
        m_spaceBefore[at + n] += share / 2;

        m_readings.append({run.reading, x - onLeft, width, spacing});
        lastRight = x - onLeft + width;
        x += base + opened;
        at += n;
    }
}

qreal FuriganaLayout::letterX(qsizetype i) const {
    qreal x = m_advance(m_written.left(i));
    for (qsizetype j = 0; j <= i && j < m_spaceBefore.size(); ++j)
        x += m_spaceBefore[j];
    return x;
}
