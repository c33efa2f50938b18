// The catalogue alone, without a window: how question numbers and the history's keys map onto
// each other, and the question a resumed game brings back.
#include "catalogue/question_catalogue.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

constexpr int First = QuestionCatalogue::FirstTuikaNo;
constexpr int Last = BuiltinProverbCount;

const QString Neko = QStringLiteral("猫に小判");
const QString NekoYomi = QStringLiteral("ねこにこばん");
const QString Inu = QStringLiteral("犬も歩けば棒に当たる");
const QString InuYomi = QStringLiteral("いぬもあるけばぼうにあたる");

// The built-in table and three questions of the player's, as the loader leaves them; the file
// holds the first one twice.
QuestionCatalogue withPlayersQuestions() {
    QuestionCatalogue c;
    c.FillCatalogue();
    // Words and readings pair up by index, so Neko at 0 and 2 gets the numbers First and First +
    // 2.
    c.TuikaJukugo = {Neko, Inu, Neko};
    c.TuikaYomi = {NekoYomi, InuYomi, NekoYomi};
    // The count is kept apart from the two lists and has to agree with their length.
    c.TuikaJukugos = 3;
    // SpeakMoji is indexed by question number, so the CP932 readings go in behind the built-in
    // entries that FillCatalogue leaves, in the order of the questions.
    for (const QString& yomi : std::as_const(c.TuikaYomi))
        c.SpeakMoji.append(Cp932::encode(yomi));
    return c;
}

// A built-in question is keyed by its number with empty words, a player's question by 0 and its
// words, since its number changes with the order of the player's file.
TEST(QuestionCatalogue, NumbersAndHistoryKeysMapOntoEachOther) {
    const QuestionCatalogue c = withPlayersQuestions();
    struct Case {
        const char* what;
        int number;
        QuestionKey key;
        int back; // the number the key leads to
    };
    // The way back is not one to one: First + 2 has the same key as First and leads there, while
    // -1 keeps its value in the key but leads to 0.
    const Case cases[] = {
        {"the first built-in question", 1, {1, {}, {}}, 1},
        {"the last built-in question", Last, {Last, {}, {}}, Last},
        {"the player's first", First, {0, Neko, NekoYomi}, First},
        {"the player's second", First + 1, {0, Inu, InuYomi}, First + 1},
        {"the same words again lead to their first place", First + 2, {0, Neko, NekoYomi}, First},
        {"past the player's questions", First + 3, {0, {}, {}}, 0},
        {"no question", 0, {0, {}, {}}, 0},
        {"below every question", -1, {-1, {}, {}}, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.keyOf(k.number), k.key) << k.what;
        EXPECT_EQ(c.numberOf(k.key), k.back) << k.what;
    }
}

// With number 0 both words have to match the same entry: Inu with NekoYomi mixes two entries and
// gives 0.
TEST(QuestionCatalogue, AKeyThatNamesNoQuestionNowHasNoNumber) {
    const QuestionCatalogue c = withPlayersQuestions();
    struct Case {
        const char* what;
        QuestionKey key;
        int number;
    };
    // With a number other than 0 the words are not consulted, so {5, Neko, NekoYomi} gives 5, and
    // Last + 1 gives 0 because it lies past the table.
    const Case cases[] = {
        {"a built-in number past the table", {Last + 1, {}, {}}, 0},
        {"a player's question gone from the file",
         {0, QStringLiteral("消えた問題"), QStringLiteral("きえたもんだい")},
         0},
        {"the written form matches, the reading does not", {0, Neko, QStringLiteral("ねこにこはん")}, 0},
        {"the reading matches, the written form does not", {0, Inu, NekoYomi}, 0},
        {"a built-in number goes by the number, not the words", {5, Neko, NekoYomi}, 5},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.numberOf(k.key), k.number) << k.what;
}

TEST(QuestionCatalogue, APlayersQuestionIsFoundByItsReadingAtItsFirstPlace) {
    const QuestionCatalogue c = withPlayersQuestions();
    // This reading stands at First and again at First + 2; the search returns the lower number.
    EXPECT_EQ(c.numberOfReading(NekoYomi), First);
    EXPECT_EQ(c.numberOfReading(InuYomi), First + 1);
    EXPECT_EQ(c.numberOfReading(c.Q[1]), 0) << "only the player's questions are looked through";
    EXPECT_EQ(c.numberOfReading(QStringLiteral("きえたもんだい")), 0);
}

TEST(QuestionCatalogue, AnAppendedQuestionTakesTheNextNumberEverywhere) {
    struct Case {
        const char* what;
        bool withPlayers;
        int number;
    };
    const Case cases[] = {
        {"after the player's questions", true, First + 3},
        {"with none of the player's", false, First},
    };
    const QString hana = QStringLiteral("花より団子");
    const QString hanaYomi = QStringLiteral("はなよりだんご");
    for (const Case& k : cases) {
        QuestionCatalogue c;
        if (k.withPlayers) {
            c = withPlayersQuestions();
        } else {
            c.FillCatalogue();
        }
        // Taken before the append, because the expected sizes are counted from it: 3 with the
        // player's questions, 0 without.
        const int before = c.TuikaJukugos;

        EXPECT_EQ(c.appendPlayersQuestion(hana, hanaYomi), k.number) << k.what;

        EXPECT_EQ(c.TuikaJukugos, before + 1) << k.what;
        EXPECT_EQ(c.MondaiSeikai(k.number), hana) << k.what;
        EXPECT_EQ(c.MondaiYomi(k.number), hanaYomi) << k.what;
        // This check stops the test on failure, since the next line indexes SpeakMoji with the new
        // number and would read past a list that was not extended.
        ASSERT_EQ(c.SpeakMoji.size(), QuestionCatalogue::BuiltinSlots + before + 1) << k.what;
        EXPECT_EQ(c.SpeakMoji[k.number], Cp932::encode(hanaYomi)) << k.what;
        EXPECT_EQ(c.keyOf(k.number), (QuestionKey{0, hana, hanaYomi})) << k.what;
        EXPECT_EQ(c.numberOf(c.keyOf(k.number)), k.number) << k.what;
        EXPECT_EQ(c.numberOfReading(hanaYomi), k.number) << k.what;
        // The questions before it keep their numbers.
        EXPECT_EQ(c.MondaiYomi(1), c.Q[1]) << k.what;
        if (k.withPlayers) {
            EXPECT_EQ(c.MondaiYomi(First + 1), InuYomi) << k.what;
        }
    }
}

} // namespace
