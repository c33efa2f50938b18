// The starting text of the player's question file. The loader skips the first 14 lines unread and
// refreshes lines 10 and 11 in the player's copy at every start, so the rules live on those two.
#include "art.h"

QStringList questionTemplateLines() {
    return {
        QStringLiteral("【ひらり文字玉2　追加問題ファイル】"),
        QStringLiteral("自分で考えた問題を書き足すと、ゲームで出題されます。"),
        QStringLiteral("上の行の「書いた形」は、答えたあとに画面に表示されます。"),
        QStringLiteral("下の行の「読み」は、１文字ずつホタルに乗って飛びます。"),
        QStringLiteral("空白だけの行や何も書いていない行は無視されます。"),
        QStringLiteral("「平仮名に変換」ボタンを押すと、カーソルのある行の読みが"),
        QStringLiteral("ひらがなになって、そのすぐ下の行に入ります。"),
        QStringLiteral("「OK」で保存した問題は、次にゲームを起動したときから出題されます。"),
        QStringLiteral("読みが４０文字をこえる問題は出題されません。"),
        QStringLiteral("【書き方】１問は２行。上の行に書いた形、下の行に読み（ひらがなで４０文字まで）。"),
        QStringLiteral("【注意】はじめの１４行は説明です。問題は１５行目から書いてください。"),
        QStringLiteral("読み上げには、読みのひらがながそのまま使われます。"),
        QStringLiteral("下の２問は書き方の例です。消してもかまいません。"),
        QStringLiteral("――――――――　ここから下に問題を書いてください　――――――――"),
        QStringLiteral("笑う門には福来る"),
        QStringLiteral("わらうかどにはふくきたる"),
        QStringLiteral("馬子にも衣装"),
        QStringLiteral("まごにもいしょう"),
    };
}
