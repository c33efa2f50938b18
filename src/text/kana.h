#pragma once
#include <QChar>
#include <QString>

// The game's one rule for katakana against hiragana: wherever the two should count as the
// same (a search, a reading from MeCab, a letter typed for a firefly), katakana is folded here.
namespace Kana {

// ァ..ヶ and the iteration marks ヽヾ as their hiragana; anything else as it is (ー, ・ and
// ヷ..ヺ have no hiragana of their own).
QChar toHiragana(QChar c);
// Letter by letter.
QString toHiragana(QString text);

// A letter of a kana reading: hiragana, katakana (full or half width), the long-vowel mark ー and
// the iteration marks ゝゞヽヾ.
bool isKana(QChar c);

} // namespace Kana
