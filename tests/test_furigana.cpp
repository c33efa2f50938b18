// Furigana, usage examples and related sayings of the built-in table, and furigana made for a
// player's question from a tokenizer's words.
#include "catalogue/builtin_proverbs.h"
#include "collection/collection_launcher.h"
#include "collection/collection_window.h"
#include "learning/furigana_caption.h"
#include "learning/meaning_caption.h"
#include "learning/question_furigana.h"
#include "platform/face_button.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "save_helpers.h"
#include "text/furigana.h"
#include "text/u16_text.h"

#include <QCheckBox>
#include <QSet>
#include <gtest/gtest.h>

namespace {
QString q(std::u16string_view s) {
    return toQString(s);
}
} // namespace

TEST(FuriganaTable, EveryWrittenFormJoinsBackToItsReadingAndWrittenForm) {
    for (const BuiltinProverb& p : BuiltinProverbs) {
        SCOPED_TRACE(p.number);
        const QList<Furigana::Run> runs = Furigana::parse(q(p.furigana));
        EXPECT_EQ(Furigana::written(runs), q(p.written));
        EXPECT_TRUE(Furigana::readsAs(runs, q(p.reading)))
            << Furigana::reading(runs).toStdString() << " is not " << q(p.reading).toStdString();
        for (const Furigana::Run& r : runs) {
            if (r.reading.isEmpty()) continue;
            for (QChar c : r.text)
                EXPECT_TRUE(Furigana::isKanji(c)) << "a reading over " << r.text.toStdString();
            for (QChar c : r.reading)
                EXPECT_TRUE(c >= u'ぁ' && c <= u'ゟ') << "the reading of " << r.text.toStdString();
        }
    }
}

TEST(Furigana, ParsesRunsAndWritesThemBack) {
    const QList<Furigana::Run> runs = Furigana::parse(QStringLiteral("猿{さる}も木{き}から落{お}ちる"));
    const QList<Furigana::Run> want = {{QStringLiteral("猿"), QStringLiteral("さる")},
                                       {QStringLiteral("も"), {}},
                                       {QStringLiteral("木"), QStringLiteral("き")},
                                       {QStringLiteral("から"), {}},
                                       {QStringLiteral("落"), QStringLiteral("お")},
                                       {QStringLiteral("ちる"), {}}};
    EXPECT_EQ(runs, want);
    EXPECT_EQ(Furigana::annotate(runs), QStringLiteral("猿{さる}も木{き}から落{お}ちる"));
    EXPECT_EQ(Furigana::parse(QStringLiteral("The die is cast.")),
              (QList<Furigana::Run>{{QStringLiteral("The die is cast."), {}}}));
}

TEST(Furigana, APlayersQuestionGetsReadingsOnlyWhereTheyReadAsTyped) {
    using W = QList<Furigana::Run>;
    struct Case {
        const char* name;
        W words;
        QString reading;
        QString want; // annotated, empty for none
    };
    const Case cases[] = {
        {"kanji and kana words", W{{"七転", "ナナコロ"}, {"び", "ビ"}, {"八起き", "ヤオキ"}},
         QStringLiteral("ななころびやおき"), QStringLiteral("七転{ななころ}び八起{やお}き")},
        {"kana before and after the kanji", W{{"お茶", "オチャ"}, {"を", "ヲ"}, {"飲む", "ノム"}},
         QStringLiteral("おちゃをのむ"), QStringLiteral("お茶{ちゃ}を飲{の}む")},
        {"the player's reading differs from the dictionary's", W{{"紺屋", "コンヤ"}, {"の", "ノ"}, {"白袴", "シロバカマ"}},
         QStringLiteral("こうやのしろばかま"), QString()},
        {"a word the dictionary cannot read", W{{"𠮷野", ""}}, QStringLiteral("よしの"), QString()},
        {"punctuation and katakana in the writing", W{{"ネコ", "ネコ"}, {"、", "、"}, {"山", "ヤマ"}},
         QStringLiteral("ねこやま"), QStringLiteral("ネコ、山{やま}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Furigana::annotate(Furigana::fromWords(c.words, c.reading)), c.want);
    }
}

TEST(UsageExample, EveryBuiltinProverbHasOneShortSentenceOfItsOwnUsingTheSaying) {
    QSet<QString> seen;
    for (const BuiltinProverb& p : BuiltinProverbs) {
        SCOPED_TRACE(p.number);
        const QString example = q(p.example);
        ASSERT_FALSE(example.isEmpty());
        EXPECT_LE(example.size(), 45);
        const QChar last = example.back();
        EXPECT_TRUE(last == u'。' || last == u'！' || last == u'？');
        EXPECT_EQ(example.count(u'。') + example.count(u'！') + example.count(u'？'), 1)
            << "one sentence";
        // The saying itself, its ending perhaps bent to the sentence.
        EXPECT_TRUE(example.contains(q(p.written).left(3))) << example.toStdString();
        EXPECT_FALSE(seen.contains(example)) << "said twice";
        seen.insert(example);
    }
}

TEST(Related, PairsAreKnownSayingsNeverOneWithItselfAndListedOnce) {
    QSet<QPair<int, int>> pairs;
    for (const BuiltinRelation& r : BuiltinRelations) {
        SCOPED_TRACE(testing::Message() << r.first << "-" << r.second);
        EXPECT_GE(r.first, 1);
        EXPECT_LE(r.second, BuiltinProverbCount);
        EXPECT_LT(r.first, r.second) << "never itself; the smaller number first";
        EXPECT_FALSE(pairs.contains({r.first, r.second}));
        pairs.insert({r.first, r.second});
    }
    // Both ends find the pair, with its kind.
    const auto related = [](int n) {
        QList<QPair<int, BuiltinRelation::Kind>> out;
        for (const BuiltinRelation& r : RelatedTo(n))
            out.append({r.first == n ? r.second : r.first, r.kind});
        return out;
    };
    EXPECT_TRUE(related(2).contains(qMakePair(27, BuiltinRelation::Kind::Similar)));  // 猿も木から落ちる
    EXPECT_TRUE(related(27).contains(qMakePair(2, BuiltinRelation::Kind::Similar)));  // 河童の川流れ
    EXPECT_TRUE(related(97).contains(qMakePair(18, BuiltinRelation::Kind::Opposite))); // 鳶が鷹を生む
    EXPECT_TRUE(related(1).isEmpty());
}

namespace {

struct FuriganaGame {
    FakeServices fs;
    std::unique_ptr<TForm1> form;
    explicit FuriganaGame(const QByteArray& settings = {}) {
        fs.folders.copyBuiltData();
        QDir().mkpath(fs.folders.dataFolder());
        if (!settings.isEmpty()) SaveHelpers::writeBytes(SaveHelpers::iniPath(fs), settings);
        form = std::make_unique<TForm1>(fs.services);
        SaveHelpers::useRealRandom(fs, 3);
        SaveHelpers::endTitle(fs, *form);
    }
    void answer(int n) {
        SaveHelpers::pose(fs, *form, n);
        for (int i = form->Round.rowLength(); i < form->Round.ShutudaiMojiCount; ++i)
            SaveHelpers::click(*form, i);
    }
    QStringList readings() const {
        QStringList out;
        for (const LabelControl* l : form->KanjiReadings->readings())
            out << l->text();
        return out;
    }
};

// A control's own box in the scene, without its glow's margin.
QRectF sceneBox(const Control* c) {
    return c->mapRectToScene(QRectF(0, 0, c->width(), c->height()));
}

} // namespace

TEST(FuriganaInGame, ReadingsStandOverTheirKanjiBetweenThePictureAndTheWrittenForm) {
    FuriganaGame g;
    TForm1& f = *g.form;
    g.answer(164); // 紺屋の白袴
    ASSERT_TRUE(f.LblSeikaiBun->isVisible());
    EXPECT_EQ(g.readings(), QStringList({QStringLiteral("こうや"), QStringLiteral("しろ"), QStringLiteral("ばかま")}));
    const QRectF picture = sceneBox(f.ImgTitle);
    const QRectF written = sceneBox(f.LblSeikaiBun);
    const QRectF meaning = f.Meaning->captionBox();
    qreal lastRight = -1;
    for (const LabelControl* l : f.KanjiReadings->readings()) {
        SCOPED_TRACE(l->text().toStdString());
        const QRectF box = sceneBox(l);
        EXPECT_FALSE(box.intersects(picture)) << "never over the event picture";
        EXPECT_FALSE(box.intersects(meaning));
        EXPECT_LT(box.center().y(), written.top() + written.height() / 2) << "over the written form";
        EXPECT_GE(box.left(), lastRight) << "readings never overlap";
        lastRight = box.right();
        EXPECT_EQ(l->color(), f.LblSeikaiBun->color());
    }
    // In writing order, over the middle of the line: 紺屋 left of 白, 白 left of 袴.
    const auto& r = f.KanjiReadings->readings();
    EXPECT_LT(sceneBox(r[0]).center().x(), written.center().x());
    EXPECT_GT(sceneBox(r[2]).center().x(), written.center().x());

    f.KanjiReadings->setShown(false);
    EXPECT_TRUE(g.readings().isEmpty());
    f.KanjiReadings->setShown(true);
    EXPECT_EQ(g.readings().size(), 3);
    // The next question hides the written form and its readings.
    SaveHelpers::pose(g.fs, f, 20);
    EXPECT_TRUE(g.readings().isEmpty());
}

TEST(FuriganaInGame, APlayersQuestionGetsReadingsOnlyWhenTheyReadAsTyped) {
    FakeReading reading;
    QuestionFurigana furigana(reading);
    using W = ReadingConverter::Word;
    reading.wordsResult = QList<W>{{QStringLiteral("七転"), QStringLiteral("ななころ")},
                                   {QStringLiteral("び"), QStringLiteral("び")},
                                   {QStringLiteral("八起き"), QStringLiteral("やおき")}};
    EXPECT_EQ(furigana.of(171, QStringLiteral("七転び八起き"), QStringLiteral("ななころびやおき")),
              QStringLiteral("七転{ななころ}び八起{やお}き"));
    EXPECT_EQ(furigana.of(172, QStringLiteral("七転び八起き"), QStringLiteral("しちてんはっき")), QString())
        << "the player typed another reading";
    reading.wordsResult.reset();
    EXPECT_EQ(furigana.of(173, QStringLiteral("雨垂れ石を穿つ"), QStringLiteral("あまだれいしをうがつ")), QString())
        << "without MeCab, none";
    EXPECT_EQ(furigana.of(1, QStringLiteral("鬼に金棒"), QStringLiteral("おににかなぼう")),
              QStringLiteral("鬼{おに}に金棒{かなぼう}"));
}

TEST(FuriganaSetting, AnOldSettingsFileLoadsTheChoiceIsKeptUnderItsOwnKeyAndSurvivesASave) {
    // Written by the game before furigana: no key of theirs.
    const QByteArray old = "[KaitoranText]\r\nValue=\r\n\r\n";
    QByteArray saved;
    {
        FuriganaGame g(old);
        EXPECT_TRUE(g.form->KanjiReadings->isShown()) << "on unless turned off";
        g.form->BtnZukan->click();
        CollectionWindow* w = g.form->Collection->window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->furiganaBox()->isChecked());
        w->furiganaBox()->setChecked(false);
        EXPECT_FALSE(g.form->KanjiReadings->isShown());
        w->close();
        g.answer(164);
        EXPECT_TRUE(g.readings().isEmpty());
        SaveHelpers::pose(g.fs, *g.form, 20);
        g.form->SaveGame();
        saved = SaveHelpers::readBytes(SaveHelpers::iniPath(g.fs));
        EXPECT_TRUE(saved.contains("[Furigana]\r\nShow=0\r\n")) << saved.toStdString();
        EXPECT_TRUE(saved.contains("[KaitoranText]")) << "the game's own keys are written as before";
    }
    FuriganaGame again(saved);
    EXPECT_FALSE(again.form->KanjiReadings->isShown());
}
