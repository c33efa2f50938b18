// The starting text of the player's question file. The loader skips the first 14 lines unread and
// refreshes lines 10 and 11 in the player's copy at every start, so the rules live on those two.
#include "art.h"

QStringList questionTemplateLines() {
    return {
        QStringLiteral("【ひらり文字玉2　追加問題ファイル】"),
        QStringLiteral("自分で考えた問題を書き足して、ゲームに出題させることができます。"),
        QStringLiteral("１問は２行で書きます。上の行に漢字などで書いた形を、"),
        QStringLiteral("そのすぐ下の行に読みをひらがなで書いてください。"),
        QStringLiteral("空白だけの行や何も書いていない行は無視されます。"),
        QStringLiteral("「平仮名に変換」ボタンを押すと、カーソルのある行の読みが"),
        QStringLiteral("ひらがなになって、そのすぐ下の行に入ります。"),
        QStringLiteral("「ＯＫ」で保存した問題は、次にゲームを起動したときから出題されます。"),
        QStringLiteral("読みの１文字が１匹のホタルに乗ります。"),
        QStringLiteral("【書き方】１行目に書いた形、２行目に読み（ひらがなで４０文字まで）。"),
        QStringLiteral("【注意】ここまでの１４行は説明です。問題は１５行目から書いてください。"),
        QStringLiteral("読みが４０文字をこえる問題は出題されません。"),
        QStringLiteral("下の２問は書き方の例です。消してもかまいません。"),
        QStringLiteral("――――――――　ここから下に問題を書いてください　――――――――"),
        QStringLiteral("笑う門には福来る"),
        QStringLiteral("わらうかどにはふくきたる"),
        QStringLiteral("馬子にも衣装"),
        QStringLiteral("まごにもいしょう"),
    };
}
