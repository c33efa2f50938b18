#pragma once
#include <QList>
#include <QString>

// A written form in runs, each run of kanji with its reading for small kana over it. Written
// as text, a run of kanji is followed by its reading in braces: 鬼{おに}に金棒{かなぼう}.
namespace Furigana {

struct Run {
    QString text;
    QString reading; // empty: read as written (kana, punctuation, Latin letters)
    bool operator==(const Run&) const = default;
};

// Kanji, 々 and ヶ: what a child may need furigana for.
bool isKanji(QChar c);

QList<Run> parse(const QString& annotated);
QString annotate(const QList<Run>& runs);
QString written(const QList<Run>& runs);
// What the runs read: each reading, or the run itself, in hiragana.
QString reading(const QList<Run>& runs);
// For comparing readings: hiragana, without punctuation and spaces.
QString letters(const QString& text);
// Whether the runs read exactly as `reading` (both taken as letters) and every run of kanji has
// a reading.
bool readsAs(const QList<Run>& runs, const QString& reading);

// The furigana of a written form from a tokenizer's words (each with its reading in any kana,
// empty for none), kana before and after each word's kanji taken off its reading. Nothing when
// the result would not read exactly as `reading`: never a wrong reading.
QList<Run> fromWords(const QList<Run>& words, const QString& reading);

} // namespace Furigana
