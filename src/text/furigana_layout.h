#pragma once
#include "text/furigana.h"

#include <QList>
#include <QString>
#include <functional>

// One line of a written form with its readings over the kanji, set as books set furigana. A
// reading wider than its kanji first reaches over the kana beside them, by at most one of its
// own letters' size, never over another kanji, another reading or either end of the line; then
// it is set a little tighter; only what is still missing opens the written form, around and
// between the kanji under that reading. Without readings the line is the plain text.
class FuriganaLayout {
public:
    // The advance of a piece of text in the written form's or the readings' font.
    using Advance = std::function<qreal(const QString&)>;

    struct Reading {
        QString text;
        qreal left = 0;          // its first letter's start, from the line's start
        qreal width = 0;         // from its first letter's start to its last letter's end
        qreal letterSpacing = 0; // added to each letter's advance: zero, or a little less
    };

    // How far a reading may reach over a kana beside its kanji, and how much tighter it may be
    // set, in its own letters' size. Tighter than that, small kana start to touch.
    static constexpr qreal Overhang = 1.0;
    static constexpr qreal Tightest = 0.1;
    // Two readings reaching over the same kana from both sides keep this apart.
    static constexpr qreal Air = 0.2;

    FuriganaLayout(const QList<Furigana::Run>& runs, const Advance& written, const Advance& reading,
                   qreal readingSize);

    QString written() const { return m_written; }
    // The space opened before each letter of the written form; the last entry, after it.
    const QList<qreal>& spaceBefore() const { return m_spaceBefore; }
    // Where letter i of the written form starts (i == its length: where the line ends).
    qreal letterX(qsizetype i) const;
    qreal width() const { return letterX(m_written.size()); }
    const QList<Reading>& readings() const { return m_readings; }

private:
    QString m_written;
    Advance m_advance;
    QList<qreal> m_spaceBefore;
    QList<Reading> m_readings;
};
