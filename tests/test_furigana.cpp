// Furigana, usage examples and related sayings of the built-in table, and furigana made for a
// player's question from a tokenizer's words.
#include "catalogue/builtin_proverbs.h"
#include "collection/collection_launcher.h"
#include "collection/collection_window.h"
#include "learning/furigana_caption.h"
#include "learning/furigana_line.h"
#include "learning/meaning_caption.h"
#include "learning/question_furigana.h"
#include "platform/face_button.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "save_helpers.h"
#include "text/furigana.h"
#include "text/furigana_layout.h"
#include "text/kana.h"
#include "text/u16_text.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// The built-in table holds UTF-16 views, while the furigana functions and the comparisons take
// QString.
QString q(std::u16string_view s) {
    return toQString(s);
}
} // namespace

TEST(FuriganaTable, EveryWrittenFormJoinsBackToItsReadingAndWrittenForm) {
    for (const BuiltinProverb& p : BuiltinProverbs) {
        SCOPED_TRACE(p.number);
        // The annotated form holds both texts at once, so joining its runs must give back the
        // written form from the letters and the reading from the readings and the kana between
        // them.
        const QList<Furigana::Run> runs = Furigana::parse(q(p.furigana));
        EXPECT_EQ(Furigana::written(runs), q(p.written));
        EXPECT_TRUE(Furigana::readsAs(runs, q(p.reading)))
            << Furigana::reading(runs).toStdString() << " is not " << q(p.reading).toStdString();
        for (const Furigana::Run& r : runs) {
            // A run without a reading is plain text and may hold kana or punctuation. The checks
            // below concern runs that carry one.
            if (r.reading.isEmpty()) continue;
            // A reading must stand over kanji alone: kana such as the き of 八起き belong in a run of
            // their own, or they would be read twice.
            for (QChar c : r.text)
                EXPECT_TRUE(Furigana::isKanji(c)) << "a reading over " << r.text.toStdString();
            for (QChar c : r.reading)
                EXPECT_TRUE(c >= u'ぁ' && c <= u'ゟ') << "the reading of " << r.text.toStdString();
        }
    }
}

TEST(Furigana, ParsesRunsAndWritesThemBack) {
    // Braces give the reading of the kanji just before them, and the text between becomes a run
    // with an empty reading. annotate() is the way back and must give the same string.
    const QList<Furigana::Run> runs = Furigana::parse(QStringLiteral("猿{さる}も木{き}から落{お}ちる"));
    const QList<Furigana::Run> want = {{QStringLiteral("猿"), QStringLiteral("さる")},
                                       {QStringLiteral("も"), {}},
                                       {QStringLiteral("木"), QStringLiteral("き")},
                                       {QStringLiteral("から"), {}},
                                       {QStringLiteral("落"), QStringLiteral("お")},
                                       {QStringLiteral("ちる"), {}}};
    EXPECT_EQ(runs, want);
    EXPECT_EQ(Furigana::annotate(runs), QStringLiteral("猿{さる}も木{き}から落{お}ちる"));
    // Text without kanji or braces stays one run, spaces included, and is not split into words.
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
    // The words carry katakana readings and the result hiragana. Kana that a word shares with its
    // reading at either end are taken off first, so 八起き with ヤオキ becomes 八起{やお}き and お茶 keeps its
    // お outside.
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
        // The words must together read as the player typed. If one of them differs or has no
        // reading, the whole line goes without furigana and not just that word: コンヤ against こうや
        // also drops the reading of 白袴.
        EXPECT_EQ(Furigana::annotate(Furigana::fromWords(c.words, c.reading)), c.want);
    }
}
namespace {

// The game's font sets every kana and kanji one em wide: so do these, `size` a letter.
FuriganaLayout::Advance fullWidth(qreal size) {
    // Holds the size by value, since the returned function outlives this call. Three letters at 10
    // give 30, which lets the expected numbers be worked out by hand, whatever fonts are
    // installed.
    return [size](const QString& t) { return size * qreal(t.size()); };
}

// What the written form gave up to its readings: the space opened anywhere in the line, against
// the same text without furigana.
qreal opened(const FuriganaLayout& l) {
    qreal sum = 0;
    for (qreal s : l.spaceBefore())
        sum += s;
    return sum;
}

// The collection used to set each run in a cell as wide as the wider of the run and its reading.
qreal openedByCells(const QList<Furigana::Run>& runs, const FuriganaLayout::Advance& written,
                    const FuriganaLayout::Advance& reading) {
    // Serves as the yardstick for the layout. For 志 with こころざし at 18 and 10 the reading is 50 wide
    // and the kanji 18, so a cell opened 32; a reading narrower than its run added nothing.
    qreal sum = 0;
    for (const Furigana::Run& r : runs)
        if (!r.reading.isEmpty()) sum += std::max<qreal>(0, reading(r.reading) - written(r.text));
    return sum;
}

// Each reading stays over its own kanji and reaches over at most one of its letters' size of the
// kana just beside them, never over another letter or reading, never past either end of the line,
// and is set no tighter than allowed.
void expectSetAsBooksDo(const QList<Furigana::Run>& runs, const FuriganaLayout& l,
                        const FuriganaLayout::Advance& written, const FuriganaLayout::Advance& reading,
                        qreal readingSize) {
    constexpr qreal slack = 1e-6;
    const QString text = l.written();
    // The letter index and the reading index advance separately, because runs without a reading
    // have letters but no entry in the layout's list.
    qsizetype at = 0, k = 0;
    // Far to the left of any line, so the first reading passes the overlap check without a special
    // case.
    qreal lastRight = -1e9;
    for (const Furigana::Run& run : runs) {
        const qsizetype end = at + run.text.size();
        if (!run.reading.isEmpty()) {
            SCOPED_TRACE(run.reading.toStdString());
            ASSERT_LT(k, l.readings().size());
            const FuriganaLayout::Reading& r = l.readings()[k++];
            EXPECT_EQ(r.text, run.reading);
            const qreal left = r.left, right = r.left + r.width;
            EXPECT_GE(left, -slack) << "past the line's start";
            EXPECT_LE(right, l.width() + slack) << "past the line's end";
            EXPECT_GE(left, lastRight - slack) << "over the reading before";
            lastRight = right;
            // Spacing may tighten a reading but not spread it, so it lies between the limit, which
            // grows with the letter size, and 0.
            EXPECT_GE(r.letterSpacing, -FuriganaLayout::Tightest * readingSize - slack)
                << "too tight to read";
            EXPECT_LE(r.letterSpacing, 0);
            // Spacing counts between letters and not after the last: three letters of 10 at -1 are
            // 30 - 2 = 28 wide.
            EXPECT_NEAR(r.width, reading(r.text) + r.letterSpacing * qreal(r.text.size() - 1), slack);
            // The middle of the reading must lie over its own kanji, give or take half a reading
            // letter. A reading pushed aside by the line's end or by a neighbour may not drift
            // further.
            const qreal middle = (left + right) / 2;
            EXPECT_GE(middle, l.letterX(at) - readingSize / 2) << "off its kanji";
            EXPECT_LE(middle, l.letterX(end - 1) + written(text.mid(end - 1, 1)) + readingSize / 2);
            for (qsizetype j = 0; j < text.size(); ++j) {
                if (j >= at && j < end) continue;
                const qreal from = l.letterX(j), to = from + written(text.mid(j, 1));
                // The width that the reading and this letter share, or 0 when they do not meet.
                const qreal covered = std::max<qreal>(0, std::min(right, to) - std::max(left, from));
                // The letters directly before and after the run may be covered, by one reading
                // letter each, and then only if they are kana. A neighbouring kanji or punctuation
                // mark, or any letter further off, must stay free.
                const bool beside = (j == at - 1 || j == end) && Kana::isKana(text[j]);
                EXPECT_LE(covered, beside ? FuriganaLayout::Overhang * readingSize + slack : slack)
                    << "over " << text.mid(j, 1).toStdString();
            }
        }
        at = end;
    }
    // All readings of the layout must have been matched to a run, so a surplus one is caught too.
    EXPECT_EQ(k, l.readings().size());
}

struct LineCase {
    const char16_t* annotated;
    qreal openedInGame;               // written form 18 px, readings 10 px
    qreal openedInCollection;         // 22 px and 11 px
    // Both ends count. The last place is one past the last letter, the space after the line, as in
    // 4 to 5 for the fifth and last letter 袴. Where no space is expected the zeros do, because the
    // total is checked as well.
    int spacedFrom = 0, spacedTo = 0; // the letters space may open before (index of the written form)
};

} // namespace

TEST(FuriganaLayout, AReadingReachesOverKanaAndIsSetTighterBeforeTheWrittenFormOpens) {
    // The figures follow from full-width letters. ばかま over 袴 is 30 wide at size 10, tightened by
    // two gaps of 1 to 28, and its kanji gives 18, so 10 must open. At 22 and 11 it is 33 - 2.2 -
    // 22 = 8.8.
    const LineCase cases[] = {
        // Seen opened in the game and the collection: now the readings reach over の and は.
        {u"蛙{かえる}の子{こ}は蛙{かえる}", 0, 0},
        // ひゃく reaches over さ, never over 倍; ばい at the line's end has no kana beside it: in the
        // game its kanji opens by the pixel a tighter reading cannot give.
        {u"かわいさ余{あま}って憎{にく}さ百{ひゃく}倍{ばい}", 1, 0, 10, 11},
        {u"鬼{おに}に金棒{かなぼう}", 0, 0},
        {u"馬{うま}の耳{みみ}に念仏{ねんぶつ}", 0, 0},
        // Two readings reach over the same よ from both sides.
        {u"蝶{ちょう}よ花{はな}よ", 0, 0},
        // ばかま sits between a kanji and the line's end: after tightening, its kanji still opens,
        // around 袴 alone and by less than its reading sticks out.
        {u"紺屋{こうや}の白{しろ}袴{ばかま}", 10, 8.8, 4, 5},
        // A long reading alone on the line opens its kanji most, the space spread around and between them.
        {u"志{こころざし}", 28, 28.6, 0, 1},
        {u"The die is cast.", 0, 0},
    };
    struct Sizes {
        qreal written, reading;
    };
    for (const LineCase& c : cases) {
        const QList<Furigana::Run> runs = Furigana::parse(QString::fromUtf16(c.annotated));
        for (const Sizes size : {Sizes{18, 10}, Sizes{22, 11}}) {
            SCOPED_TRACE(QString::fromUtf16(c.annotated).toStdString() + " at " +
                         std::to_string(int(size.written)));
            const auto written = fullWidth(size.written), reading = fullWidth(size.reading);
            const FuriganaLayout l(runs, written, reading, size.reading);
            expectSetAsBooksDo(runs, l, written, reading, size.reading);
            const qreal want = size.written == 18 ? c.openedInGame : c.openedInCollection;
            EXPECT_NEAR(opened(l), want, 1e-6);
            // The line grows by exactly the space opened: the readings never add width of their
            // own.
            EXPECT_NEAR(l.width(), written(l.written()) + want, 1e-6);
            const qreal cells = openedByCells(runs, written, reading);
            // Where no reading is wider than its run the cells opened nothing either, and there is
            // nothing to be less than.
            if (cells > 0) {
                EXPECT_LT(opened(l), cells) << "less than a cell as wide as its reading";
            }
            // Beyond the amount, the place matters: space outside the stated letters would pull
            // the line apart away from the reading that needs it.
            for (qsizetype i = 0; i < l.spaceBefore().size(); ++i) {
                if (i < c.spacedFrom || i > c.spacedTo) {
                    EXPECT_EQ(l.spaceBefore()[i], 0) << "space before letter " << i;
                }
            }
        }
    }
}

TEST(FuriganaLayout, EveryBuiltinSayingIsSetAsBooksDoAndOpensLessThanCellsDid) {
    // In the game's and the collection's own fonts and sizes.
    struct Sizes {
        int written, reading;
        bool bold;
    };
    // The totals are taken for each pair of sizes by itself, so a good result in the game cannot
    // hide a poor one in the collection.
    for (const Sizes size : {Sizes{18, 10, false}, Sizes{22, 11, true}}) {
        QFont main = QGuiApplication::font(), small = QGuiApplication::font();
        main.setPixelSize(size.written);
        main.setBold(size.bold);
        small.setPixelSize(size.reading);
        const QFontMetricsF mainMetrics(main), smallMetrics(small);
        // Real fonts have letters of uneven width, so the text is measured as a whole here and the
        // exact figures of the test above give way to limits.
        const FuriganaLayout::Advance written = [&](const QString& t) {
            return mainMetrics.horizontalAdvance(t);
        };
        const FuriganaLayout::Advance reading = [&](const QString& t) {
            return smallMetrics.horizontalAdvance(t);
        };
        qreal total = 0, byCells = 0;
        for (const BuiltinProverb& p : BuiltinProverbs) {
            SCOPED_TRACE(testing::Message() << p.number << " at " << size.written);
            const QList<Furigana::Run> runs = Furigana::parse(q(p.furigana));
            const FuriganaLayout l(runs, written, reading, size.reading);
            expectSetAsBooksDo(runs, l, written, reading, size.reading);
            const qreal cells = openedByCells(runs, written, reading);
            // Equality is allowed, since many a short reading needs no room either way; the gain
            // is asked of the whole table below.
            EXPECT_LE(opened(l), cells + 1e-6);
            total += opened(l);
            byCells += cells;
        }
        EXPECT_LT(total, byCells / 4) << "the table opens far less than cells did";
    }
}

TEST(UsageExample, EveryBuiltinProverbHasOneShortSentenceOfItsOwnUsingTheSaying) {
    QSet<QString> seen;
    for (const BuiltinProverb& p : BuiltinProverbs) {
        SCOPED_TRACE(p.number);
        const QString example = q(p.example);
        // Stops here on an empty example, because back() below needs at least one letter.
        ASSERT_FALSE(example.isEmpty());
        EXPECT_LE(example.size(), 45);
        const QChar last = example.back();
        EXPECT_TRUE(last == u'。' || last == u'！' || last == u'？');
        // Together with the check of the last letter, a count of one means that no sentence ends
        // before the end of the text.
        EXPECT_EQ(example.count(u'。') + example.count(u'！') + example.count(u'？'), 1)
            << "one sentence";
        // The saying itself, its ending perhaps bent to the sentence.
        EXPECT_TRUE(example.contains(q(p.written).left(3))) << example.toStdString();
        // The set spans the whole table, so two sayings cannot share a sentence.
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
        // With the two limits above, this keeps both numbers within the table. As the smaller
        // comes first, a pair has a single spelling, and the set catches one listed twice.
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
    // A saying without relations gives an empty list.
    EXPECT_TRUE(related(1).isEmpty());
}

namespace {

struct FuriganaGame {
    FakeServices fs;
    std::unique_ptr<TForm1> form;
    // The settings are written before the form is built, because the form takes up the stored
    // choice when it starts. With no settings given there is no such file, as on a first start.
    explicit FuriganaGame(const QByteArray& settings = {}) {
        fs.folders.copyBuiltData();
        QDir().mkpath(fs.folders.dataFolder());
        if (!settings.isEmpty()) SaveHelpers::writeBytes(SaveHelpers::iniPath(fs), settings);
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        SaveHelpers::useRealRandom(fs, 3);
        SaveHelpers::endTitle(fs, *form);
    }
    // Poses question n and clicks the letters not yet in the row, from its present length to the
    // end, so that the answer is judged and the written form appears.
    void answer(int n) {
        SaveHelpers::pose(fs, *form, n);
        for (int i = form->Play->Round.rowLength(); i < form->Play->Round.ShutudaiMojiCount; ++i)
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
    // The readings come in writing order, so comparing each with the right edge of the one before
    // is enough to rule out overlaps.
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

    // Switching off empties the captions at once, and switching on brings them back for the answer
    // still on show, without a new question.
    f.KanjiReadings->setShown(false);
    EXPECT_TRUE(g.readings().isEmpty());
    f.KanjiReadings->setShown(true);
    EXPECT_EQ(g.readings().size(), 3);
    // The next question hides the written form and its readings.
    SaveHelpers::pose(g.fs, f, 20);
    EXPECT_TRUE(g.readings().isEmpty());
}
// Works out from the label's own text, font and opened spaces where each letter stands, then holds
// the readings to the rules of the layout tests. This ties the separate reading labels to the line
// that is really drawn.
TEST(FuriganaInGame, ReadingsStayOverTheirOwnKanjiAndInsideTheLine) {
    // Drawn as the label draws: the application's font at its size, the line centred in its box.
    struct Case {
        int number;
        qreal mostOpened; // pixels the written form may open
    };
    for (const Case c : {Case{18, 0}, Case{132, 1}, Case{164, 10.5}, Case{1, 0}}) {
        SCOPED_TRACE(c.number);
        FuriganaGame g;
        TForm1& f = *g.form;
        g.answer(c.number);
        const LabelControl* written = f.LblSeikaiBun;
        ASSERT_TRUE(written->isVisible());
        QFont font = QGuiApplication::font();
        font.setPixelSize(qRound(written->fontSize()));
        const QFontMetricsF main(font);
        const QString text = written->text();
        qreal opened = 0;
        for (qreal s : written->spaceBefore())
            opened += s;
        EXPECT_LE(opened, c.mostOpened);
        // The line is centred with its opened space included: in a label 160 wide, 90 of text and
        // 10 of space start 30 from the left edge.
        const qreal lineLeft =
            sceneBox(written).left() + (written->width() - main.horizontalAdvance(text) - opened) / 2;
        const auto letterLeft = [&](qsizetype i) {
            // A letter stands after the text before it and after all space opened up to and
            // including its own. With 18 px letters and 10 opened before the second, that one
            // starts at 28. The list may be empty, hence the second limit in the loop.
            qreal x = lineLeft + main.horizontalAdvance(text.left(i));
            for (qsizetype j = 0; j <= i && j < written->spaceBefore().size(); ++j)
                x += written->spaceBefore()[j];
            return x;
        };
        const auto letterRight = [&](qsizetype i) {
            return letterLeft(i) + main.horizontalAdvance(text.mid(i, 1));
        };
        // Space opened after the last kanji is still the line's: the line is centred with it.
        const qreal lineRight = lineLeft + main.horizontalAdvance(text) + opened;

        // The table is indexed from 0 and the sayings are numbered from 1.
        const QList<Furigana::Run> runs = Furigana::parse(q(BuiltinProverbs[size_t(c.number - 1)].furigana));
        const auto& readings = f.KanjiReadings->readings();
        qsizetype at = 0, k = 0;
        qreal lastRight = -1e9;
        for (const Furigana::Run& run : runs) {
            const qsizetype end = at + run.text.size();
            if (!run.reading.isEmpty()) {
                ASSERT_LT(k, readings.size());
                const QRectF box = sceneBox(readings[k++]);
                SCOPED_TRACE(run.reading.toStdString());
                EXPECT_GE(box.left(), lineLeft - 0.01) << "past the line's start";
                EXPECT_LE(box.right(), lineRight + 0.01) << "past the line's end";
                EXPECT_GE(box.left(), lastRight - 0.01) << "over the reading before";
                lastRight = box.right();
                for (qsizetype j = 0; j < text.size(); ++j) {
                    if (j >= at && j < end) continue;
                    const qreal covered = std::max<qreal>(0, std::min(box.right(), letterRight(j)) -
                                                                 std::max(box.left(), letterLeft(j)));
                    const bool besideKana = (j == at - 1 || j == end) && Kana::isKana(text[j]);
                    // A kana beside the kanji may be covered by one reading letter. The small
                    // allowance takes up rounding in positions on the scene.
                    EXPECT_LE(covered, besideKana ? FuriganaCaption::FontSize + 0.01 : 0.01)
                        << "over " << text.mid(j, 1).toStdString();
                }
            }
            at = end;
        }
        EXPECT_EQ(k, readings.size());
        // The next question's written form starts without the space this one opened.
        SaveHelpers::pose(g.fs, f, 20);
        f.LblSeikaiBun->setText(QStringLiteral("別の答え"));
        EXPECT_TRUE(f.LblSeikaiBun->spaceBefore().isEmpty());
    }
}

namespace {

// The columns a label's letters ink, drawn on black: their first and last, and the widest run
// of empty columns between them.
struct Ink {
    // Columns are counted from the left edge of the picture, and first stays at -1 when nothing
    // was drawn.
    int first = -1, last = -1, widestGap = 0;
};

Ink inkOf(const QString& text, const QList<qreal>& spaceBefore, qreal letterSpacing) {
    QGraphicsScene scene;
    auto* label = new LabelControl();
    // The scene owns the label from here on and deletes it at the end of the function.
    scene.addItem(label);
    label->setBounds(0, 0, 160, 30);
    label->setFontSize(18);
    label->setColor(Qt::white);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setText(text);
    label->setSpaceBefore(spaceBefore);
    label->setLetterSpacing(letterSpacing);
    QImage shot(160, 30, QImage::Format_RGB32);
    shot.fill(Qt::black);
    {
        // The painter has a block of its own so that it has finished with the image before the
        // pixels are read.
        QPainter p(&shot);
        scene.render(&p, QRectF(0, 0, 160, 30), QRectF(0, 0, 160, 30));
    }
    Ink ink;
    int gap = 0;
    for (int x = 0; x < shot.width(); ++x) {
        bool inked = false;
        // One bright pixel is enough for a column. The threshold leaves out the faint edges of
        // smoothed letters, which would blur the measured gaps.
        for (int y = 0; y < shot.height() && !inked; ++y)
            inked = qGray(shot.pixel(x, y)) > 96;
        if (!inked) {
            ++gap;
            continue;
        }
        // A gap counts once ink follows it. The empty columns before the first letter are dropped
        // here, and those after the last never reach this point.
        if (ink.first < 0)
            ink.first = x;
        else
            ink.widestGap = std::max(ink.widestGap, gap);
        ink.last = x;
        gap = 0;
    }
    return ink;
}

} // namespace

TEST(FuriganaInGame, TheWrittenFormOpensWhereTheCaptionSaysAndAReadingIsDrawnTighter) {
    const QString text = QStringLiteral("白袴");
    const Ink plain = inkOf(text, {}, 0);
    // The list has a place before each letter and one after the last, so the 10 opens between the
    // two. The line stays centred, which moves the left letter 5 to the left and the right one 5
    // to the right.
    const Ink spaced = inkOf(text, {0, 10, 0}, 0);
    ASSERT_GE(plain.first, 0);
    EXPECT_NEAR(spaced.widestGap - plain.widestGap, 10, 1) << "between the letters";
    EXPECT_NEAR(spaced.first - plain.first, -5, 1) << "still centred";
    EXPECT_NEAR(spaced.last - plain.last, 5, 1);
    // Three letters have two gaps, so 2 px less in each makes the ink 4 px narrower.
    const Ink tighter = inkOf(QStringLiteral("ばかま"), {}, -2);
    const Ink natural = inkOf(QStringLiteral("ばかま"), {}, 0);
    EXPECT_NEAR((natural.last - natural.first) - (tighter.last - tighter.first), 4, 1)
        << "two gaps, 2 px each";
}

TEST(FuriganaInGame, APlayersQuestionGetsReadingsOnlyWhenTheyReadAsTyped) {
    FakeReading reading;
    QuestionFurigana furigana(reading);
    using W = ReadingConverter::Word;
    // The words arrive with hiragana readings here; joined, they read ななころびやおき, just as the first
    // question is typed.
    reading.wordsResult = QList<W>{{QStringLiteral("七転"), QStringLiteral("ななころ")},
                                   {QStringLiteral("び"), QStringLiteral("び")},
                                   {QStringLiteral("八起き"), QStringLiteral("やおき")}};
    EXPECT_EQ(furigana.of(171, QStringLiteral("七転び八起き"), QStringLiteral("ななころびやおき")),
              QStringLiteral("七転{ななころ}び八起{やお}き"));
    EXPECT_EQ(furigana.of(172, QStringLiteral("七転び八起き"), QStringLiteral("しちてんはっき")), QString())
        << "the player typed another reading";
    // No word list at all, as when the tokenizer is absent, and therefore no readings.
    reading.wordsResult.reset();
    EXPECT_EQ(furigana.of(173, QStringLiteral("雨垂れ石を穿つ"), QStringLiteral("あまだれいしをうがつ")), QString())
        << "without MeCab, none";
    // A built-in number takes its readings from the table: they come although the converter still
    // has no words to give.
    EXPECT_EQ(furigana.of(1, QStringLiteral("鬼に金棒"), QStringLiteral("おににかなぼう")),
              QStringLiteral("鬼{おに}に金棒{かなぼう}"));
}

TEST(FuriganaInCollection, TheWrittenFormOpensOnlyWhereAReadingStillNeedsRoom) {
    FuriganaGame g;
    g.form->BtnZukan->click();
    CollectionWindow* w = g.form->Collection->window();
    ASSERT_NE(w, nullptr);
    struct Case {
        int number;
        qreal mostOpened;
    };
    // The limits are those of the collection's larger sizes. The third lies a little above the 8.8
    // worked out for full-width letters, which leaves room for the real font.
    for (const Case c : {Case{18, 0}, Case{132, 0}, Case{164, 9.5}}) {
        SCOPED_TRACE(c.number);
        w->selectProverb(c.number);
        const FuriganaLine* line = w->writtenLine();
        const FuriganaLayout l = line->lineLayout();
        const QList<Furigana::Run> runs = Furigana::parse(q(BuiltinProverbs[size_t(c.number - 1)].furigana));
        const QFontMetricsF main(line->writtenFont()), small(line->readingFont());
        const FuriganaLayout::Advance written = [&](const QString& t) { return main.horizontalAdvance(t); };
        const FuriganaLayout::Advance reading = [&](const QString& t) { return small.horizontalAdvance(t); };
        // The collection draws its line with one layout and not with separate labels, so it is
        // held to the same rules as the layout itself.
        expectSetAsBooksDo(runs, l, written, reading, FuriganaLine::ReadingSize);
        // What the line is wider than its bare text is the space it opened.
        EXPECT_LE(l.width() - main.horizontalAdvance(l.written()), c.mostOpened);
        EXPECT_GE(line->width(), l.width()) << "the whole line is on show";
    }
    w->close();
}

TEST(FuriganaSetting, AnOldSettingsFileLoadsTheChoiceIsKeptUnderItsOwnKeyAndSurvivesASave) {
    // Written by the game before furigana: no key of theirs.
    const QByteArray old = "[KaitoranText]\r\nValue=\r\n\r\n";
    // Declared outside the block so that the saved bytes outlive the first game, which is gone
    // before the second starts.
    QByteArray saved;
    {
        FuriganaGame g(old);
        // A file without the key must not be taken for a choice to turn the readings off.
        EXPECT_TRUE(g.form->KanjiReadings->isShown()) << "on unless turned off";
        g.form->BtnZukan->click();
        CollectionWindow* w = g.form->Collection->window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->furiganaBox()->isChecked());
        w->furiganaBox()->setChecked(false);
        // The box in the collection acts on the game at once, with the window still open and
        // nothing saved yet.
        EXPECT_FALSE(g.form->KanjiReadings->isShown());
        w->close();
        g.answer(164);
        EXPECT_TRUE(g.readings().isEmpty());
        SaveHelpers::pose(g.fs, *g.form, 20);
        g.form->Play->SaveGame();
        saved = SaveHelpers::readBytes(SaveHelpers::iniPath(g.fs));
        // Compared with its line ends, so the key must stand directly under its own section
        // heading.
        EXPECT_TRUE(saved.contains("[Furigana]\r\nShow=0\r\n")) << saved.toStdString();
        EXPECT_TRUE(saved.contains("[KaitoranText]")) << "the game's own keys are written as before";
    }
    // Starts afresh from nothing but the saved settings, so the choice can have come from nowhere
    // else.
    FuriganaGame again(saved);
    EXPECT_FALSE(again.form->KanjiReadings->isShown());
}
