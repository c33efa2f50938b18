/*
 * Exercises how a question is posed on the form: its letters get fireflies with colours, places
 * and flights, and a new stage, a new game or a bonus question shows up in pictures, labels and
 * sounds. Tests on the Posing fixture fill the catalogue, set the game state by hand and then run
 * SetMondai or the BtnShutudai click, while the fakes supply random draws, animation time and a
 * record of sounds. Draws come from a script where exact values matter and from a seeded fallback
 * otherwise. The Placement tests call HotaruPlacement directly, without a form.
 */
#include "app/form1.h"
#include "fakes.h"
#include "game/placement.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/glow_effect.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/mt_random_source.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// In the colour expectations below, Indigo marks the small letters ゃ, ゅ, ょ and っ, and Pink marks
// the rest.
const QColor Pink(0xFF, 0x14, 0x93);
const QColor Indigo(0x4B, 0x00, 0x82);

// A reading of `n` distinct-looking letters.
QString reading(int n) {
    // The letters repeat after 80, so a reading stays free of duplicates up to that length; the
    // longest one used here has 47.
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(0x3042 + i % 80);
    return s;
}

// The form is built on services owned by fs, so fs is declared first: members are destroyed in
// reverse order, and the form goes away while its services still exist.
struct Posing : ::testing::Test {
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        // The data files have to be in place before the form is constructed, so that whatever it
        // loads at that point can be found.
        fs.folders.copyBuiltData();
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        useRealRandom(1);
    }

    // Installs a seeded generator as the fallback, so a run is repeatable. The override sees the
    // range first and may fix the answer; when it returns nullopt, the engine draws from 0 to n -
    // 1. An overridden draw does not advance the engine.
    void useRealRandom(uint32_t seed, std::function<std::optional<int>(int)> override = {}) {
        fs.random.fallback = [engine = std::mt19937(seed), override](int n) mutable {
            if (override) {
                if (std::optional<int> v = override(n)) return *v;
            }
            // A uniform distribution needs its upper bound to be at least its lower one, so an
            // empty range is answered with 0 instead of being passed on as 0 to -1.
            return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine);
        };
    }

    // Distinct two-letter readings for the 170 built-in questions.
    void fillBuiltIn() {
        // Remainder and quotient by 83 together identify n, which keeps the pairs distinct: 1
        // gives offsets 1 and 0, 84 gives 1 and 1, 170 gives 4 and 2. Questions are numbered from
        // 1, so slot 0 is left alone.
        for (int n = 1; n <= BuiltinProverbCount; ++n)
            form->Catalogue.Q[n] = QString(QChar(0x3041 + n % 83)) + QChar(0x3041 + n / 83);
    }
    // Giving the built-in questions one shared reading makes a test independent of which of them
    // is drawn.
    void fillBuiltIn(const QString& r) {
        for (int n = 1; n <= BuiltinProverbCount; ++n)
            form->Catalogue.Q[n] = r;
    }
    // Replaces the added questions. The count, readings, written forms, already-asked flags and
    // speech slots are parallel data and must keep matching sizes; the speech list also has the
    // built-in slots in front. With the built-in questions unasked, a question draw of 170 picks
    // the first added one, because draws 0 to 169 cover the built-in ones.
    void addTuika(const QStringList& readings) {
        form->Catalogue.TuikaJukugos = static_cast<int32_t>(readings.size());
        form->Catalogue.TuikaYomi = readings;
        form->Catalogue.TuikaJukugo.clear();
        for (const QString& r : readings)
            form->Catalogue.TuikaJukugo << QStringLiteral("書") + r;
        form->Play->Game.TuikaShutudaiSumi = QList<bool>(readings.size(), false);
        form->Catalogue.SpeakMoji.resize(QuestionCatalogue::BuiltinSlots + readings.size());
    }

    QImage picture(const char* name) const { return QImage(form->PicturePath(QString::fromLatin1(name))); }

    // Checks the size and position animations of the first `count` fireflies. FloatAniLight is
    // left out on purpose, since the light keeps pulsing while a letter stands still.
    void expectNoFlight(int count) {
        for (int k = 0; k < count; ++k) {
            for (FloatAnimation* a : {form->Hotarus[k].FloatAniWidth, form->Hotarus[k].FloatAniHeight,
                                      form->Hotarus[k].FloatAniX, form->Hotarus[k].FloatAniY})
                EXPECT_FALSE(a->isRunning()) << k;
        }
    }
};

} // namespace

// The readings pin down which letters count as small: ゃ, ゅ, ょ and っ turn indigo, while ぁ and ゎ
// stay pink. The space in "A fool" takes a firefly of its own, so that reading needs six.
TEST_F(Posing, EachLetterGetsItsFireflyAndColourAndTheRestAreHidden) {
    struct Case {
        QString reading;
        std::vector<QColor> colours;
    };
    const Case cases[] = {
        {QStringLiteral("きゃっかん"), {Pink, Indigo, Indigo, Pink, Pink}},
        {QStringLiteral("ぁゅょゎ"), {Pink, Indigo, Indigo, Pink}},
        {QStringLiteral("A fool"), {Pink, Pink, Pink, Pink, Pink, Pink}},
        {QStringLiteral("っ"), {Indigo}},
    };
    form->Play->Title = false;
    for (const Case& c : cases) {
        fillBuiltIn(c.reading);
        form->Play->SetMondai();
        const int n = static_cast<int>(c.reading.size());
        // This has to be an ASSERT: the loop below indexes c.colours by letter, so going on with a
        // wrong length would make the later failures meaningless.
        ASSERT_EQ(form->Play->Round.ShutudaiMojiCount, n);
        for (int i = 0; i < TForm1::HotaruCount; ++i) {
            EXPECT_EQ(form->Hotarus[i].RectHotaru->isVisible(), i < n) << c.reading.toStdString() << " " << i;
            if (i >= n) continue;
            EXPECT_EQ(form->Hotarus[i].TextMoji->text(), c.reading.mid(i, 1));
            EXPECT_EQ(form->Hotarus[i].TextMoji->color(), c.colours[i])
                << c.reading.toStdString() << " " << i;
            EXPECT_FLOAT_EQ(form->Hotarus[i].RectHotaru->width(), 50);
            EXPECT_FLOAT_EQ(form->Hotarus[i].RectHotaru->height(), 100);
            EXPECT_TRUE(form->Hotarus[i].FloatAniLight->isRunning());
        }
    }
}

// Poses twice, spoiling the state in between, to show that the second call restores it instead of
// relying on a fresh form.
TEST_F(Posing, SetMondaiTakesTheFirefliesOutOfTheRowAtFullSizeAndHidesTheWrittenForm) {
    fillBuiltIn(reading(5));
    form->Play->Title = false;
    form->Play->SetMondai();
    form->Hotarus[3].IsHotaruOnKaitoran = form->Hotarus[0].IsHotaruOnKaitoran = true;
    // Half of the full 50 by 100 size. The light and the letter inside must be back at their
    // full-size measures afterwards, not just the outer rectangle.
    form->Hotarus[3].RectHotaru->setSize(25, 50);
    form->LblSeikaiBun->setVisible(true);
    form->Play->SetMondai();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(form->Hotarus[i].IsHotaruOnKaitoran);
    EXPECT_FLOAT_EQ(form->Hotarus[3].ImgLight->height(), 50);
    EXPECT_FLOAT_EQ(form->Hotarus[3].TextMoji->width(), 30);
    EXPECT_FALSE(form->LblSeikaiBun->isVisible());
}

TEST_F(Posing, AnEmptyReadingShowsNoFirefly) {
    fillBuiltIn();
    addTuika({QString()});
    // Only the question draw is scripted; 170 selects the added question with the empty reading.
    // The built-in ones have two letters and would show fireflies.
    fs.random.script = {170};
    form->BtnShutudaiClick();
    for (const Hotaru* h : form->Hotarus)
        EXPECT_FALSE(h->RectHotaru->isVisible());
}

TEST_F(Posing, AHandEditedReadingLongerThanFortyLettersShowsFortyFirefliesThatDoNotTouch) {
    fillBuiltIn();
    // Seven letters more than there are fireflies to show, so the surplus must be dropped without
    // disturbing the first forty.
    addTuika({reading(47)});
    fs.random.script = {170};
    form->BtnShutudaiClick();
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(form->Hotarus[i].RectHotaru->isVisible());
        for (int k = 0; k < i; ++k) {
            const QRectF a(form->Hotarus[i].RectHotaru->positionX(), form->Hotarus[i].RectHotaru->positionY(),
                           50, 100);
            const QRectF b(form->Hotarus[k].RectHotaru->positionX(), form->Hotarus[k].RectHotaru->positionY(),
                           50, 100);
            EXPECT_FALSE(a.adjusted(0, 0, 1, 1).intersects(b)) << i << " touches " << k;
        }
    }
}

TEST_F(Posing, TheFirstQuestionLeavesTheTitleAndItsFlightsEndForGood) {
    fillBuiltIn(reading(3));
    // The controls are first put into the state opposite to the one expected, so the checks after
    // the click cannot pass merely because nothing happened.
    form->BtnShutudai->setEnabled(true);
    form->BtnTuikaMondai->setEnabled(true);
    form->LblMsg->setVisible(true);
    form->BtnShutudai->click();

    EXPECT_FALSE(form->ImgTitle->isVisible());
    EXPECT_FALSE(form->ImgLogo->isVisible());
    EXPECT_FALSE(form->LblMsg->isVisible());
    EXPECT_FALSE(form->BtnTuikaMondai->isEnabled());
    EXPECT_TRUE(form->BtnHint->isEnabled());

    // Stage 1: the letters stand still and keep their size; only their light pulses.
    std::vector<QPointF> at;
    for (int k = 0; k < 3; ++k)
        at.emplace_back(form->Hotarus[k].RectHotaru->pos());
    // Twenty simulated seconds in steps of one sixtieth. That is twice the longest flight leg of
    // ten seconds, so a leg started by mistake would have time to move a letter or to chain
    // another.
    for (int frame = 0; frame < 20 * 60; ++frame)
        fs.animations.advance(1.0 / 60);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(form->Hotarus[k].RectHotaru->pos(), at[k]);
        EXPECT_FLOAT_EQ(form->Hotarus[k].RectHotaru->width(), 50);
        EXPECT_TRUE(form->Hotarus[k].FloatAniLight->isRunning());
    }
    expectNoFlight(TForm1::HotaruCount);
}

TEST_F(Posing, FromStageTwoTheLettersFlyToTheEdgesInLegsOfSevenToTenSeconds) {
    fillBuiltIn(reading(6));
    // Twelve correct answers lie inside stage 2, which begins at ten, so the letters fly but no
    // stage change takes place.
    form->Play->Game.SeikaiCount = 12;
    form->Play->Title = false;
    form->Play->GameLoading = true; // keep the stops of the previous flights quiet
    for (int k = 0; k < TForm1::HotaruCount; ++k) {
        form->Hotarus[k].FloatAniX->stop();
        form->Hotarus[k].FloatAniY->stop();
    }
    form->Play->GameLoading = false;
    // One firefly's three scripted draws, followed by the end point they must produce. The
    // duration is the drawn value, to which 7 seconds are added.
    struct Leg {
        int edge, cross, duration;
        float x, y;
    };
    // Even fireflies fly to a side edge and use the cross draw as y; odd ones fly to the top or
    // bottom and use it as x. An edge draw of 0 means the far edge, 705 or 325, and the other
    // values here mean 0. The second entry, {0, 700, 3}, therefore ends at (700, 325) after 10
    // seconds.
    const Leg legs[] = {{1, 100, 0, 0, 100}, {0, 700, 3, 700, 325}, {0, 5, 1, 705, 5},
                        {3, 704, 2, 704, 0}, {1, 0, 3, 0, 0},       {0, 0, 0, 0, 325}};
    // Script the question and a free placement, then for each firefly the edge, the other
    // coordinate and the duration.
    fs.random.script = {0};
    for (int k = 0; k < 6; ++k) {
        // The places are (0, 0), (110, 0) and so on up to (550, 0). They lie more than 50 pixels
        // apart, so no placement is rejected and no extra draw shifts the script.
        fs.random.script.push_back(k * 110);
        fs.random.script.push_back(0);
    }
    for (const Leg& l : legs) {
        fs.random.script.push_back(l.edge);
        fs.random.script.push_back(l.cross);
        fs.random.script.push_back(l.duration);
    }
    // Indexes into the list of asked ranges are used below, so it must start empty right before
    // the call.
    fs.random.asked.clear();
    form->Play->SetMondai();
    // The whole script must be used up: 1 question draw, 12 for the places and 18 for the legs.
    EXPECT_TRUE(fs.random.script.empty());
    for (int k = 0; k < 6; ++k) {
        const Leg& l = legs[k];
        EXPECT_FLOAT_EQ(form->Hotarus[k].FloatAniX->stopValue(), l.x) << k;
        EXPECT_FLOAT_EQ(form->Hotarus[k].FloatAniY->stopValue(), l.y) << k;
        EXPECT_FLOAT_EQ(form->Hotarus[k].FloatAniX->duration(), float(7 + l.duration)) << k;
        EXPECT_FLOAT_EQ(form->Hotarus[k].FloatAniY->duration(), float(7 + l.duration)) << k;
        // The question and the six places take entries 0 to 12, so the legs begin at entry 13 with
        // three entries per firefly: edge, cross and duration. A duration range of 4 gives 0 to 3,
        // hence legs of 7 to 10 seconds.
        EXPECT_EQ(fs.random.asked[13 + 3 * k], 2);
        EXPECT_EQ(fs.random.asked[14 + 3 * k], k % 2 ? 705 : 325);
        EXPECT_EQ(fs.random.asked[15 + 3 * k], 4);
        for (FloatAnimation* a : {form->Hotarus[k].FloatAniWidth, form->Hotarus[k].FloatAniHeight,
                                  form->Hotarus[k].FloatAniX, form->Hotarus[k].FloatAniY})
            EXPECT_TRUE(a->isRunning()) << k;
        // Each leg starts from the place the firefly was given.
        EXPECT_FLOAT_EQ(form->Hotarus[k].RectHotaru->positionX(), float(k * 110));
        EXPECT_FLOAT_EQ(form->Hotarus[k].RectHotaru->positionY(), 0);
    }
    fs.animations.advance(0.5);
    // The motion is linear: after 0.5 of 10 seconds, firefly 1 has covered a twentieth of the 590
    // pixels from 110 to 700 and stands at 139.5.
    EXPECT_FLOAT_EQ(form->Hotarus[1].RectHotaru->positionX(), 110 + (700 - 110) * 0.5f / 10);
}

TEST_F(Posing, LettersPosedWhileFlightsAreRunningStartTheirLegsFromTheirNewPlaces) {
    fillBuiltIn(reading(8));
    form->Play->Title = false;
    form->Play->Game.SeikaiCount = 15;
    form->Play->SetMondai();
    // Stops in the middle of the legs, which last at least 7 seconds, so the next question meets
    // flights that are still running.
    fs.animations.advance(2.5);
    // The stops of the running flights chain new legs before the letters are placed; those legs
    // must not carry the fireflies off their places.
    form->Play->SetMondai();
    for (int k = 0; k < 8; ++k) {
        const float x = form->Hotarus[k].RectHotaru->positionX(),
                    y = form->Hotarus[k].RectHotaru->positionY();
        // A leg ends on a side edge for even fireflies and on the top or bottom for odd ones, so a
        // letter found there was carried to its goal. A place can also be drawn at 0, so this
        // check leans on the fixed seed from SetUp.
        if (k % 2 == 0) {
            EXPECT_TRUE(x != 0 && x != 705) << k << " sits on the edge at x " << x;
        } else {
            EXPECT_TRUE(y != 0 && y != 325) << k << " sits on the edge at y " << y;
        }
        for (int j = 0; j < k; ++j) {
            EXPECT_FALSE(HotaruPlacement::overlaps(QPoint(int(x), int(y)),
                                                   form->Hotarus[j].RectHotaru->pos().toPoint()))
                << k << " touches " << j;
        }
        EXPECT_TRUE(form->Hotarus[k].FloatAniX->isRunning());
    }
}

TEST_F(Posing, ANewStageChangesTheBackgroundPictureAndStopsTheBlinking) {
    struct Case {
        const char* name;
        int seikai, fuseikai;
        bool kaitochu;
        const char* background; // nullptr: no new stage
        bool zone;
    };
    // A new stage needs exactly ten or twenty correct answers, no wrong answer since, and no
    // question still open: with Kaitochu set, the click is a skip and must not announce the stage
    // again. Of these cases, the click zone appears only at stage 3.
    const Case cases[] = {
        {"stage 2", 10, 0, false, "Haikei1.jpg", false},
        {"stage 3", 20, 0, false, "Haikei2.jpg", true},
        {"a wrong answer since", 10, 1, false, nullptr, false},
        {"a skip at ten", 10, 0, true, nullptr, false},
        {"mid-stage", 15, 0, false, nullptr, false},
    };
    fillBuiltIn(reading(3));
    for (const Case& c : cases) {
        // Each case starts from the first background and a hidden zone, so a change left by the
        // case before cannot be mistaken for a new one.
        form->View->setBackgroundPicture(picture("Haikei0.jpg"));
        form->RectClickZone->setVisible(false);
        form->Play->Game.SeikaiCount = c.seikai;
        form->Play->Game.FuseikaiCount = c.fuseikai;
        form->Play->Game.RenzokuSeikaiCount = 0;
        form->Play->Game.UseHintCount = 0;
        form->Play->Round.Kaitochu = c.kaitochu;
        form->FloatAniFuseikaiCount->start();
        // Leaves the blinking partway through, so an opacity of 1 afterwards shows that the label
        // was restored and not just frozen where it was.
        fs.animations.advance(0.3);

        form->BtnShutudaiClick();
        const bool stage = c.background != nullptr;
        EXPECT_EQ(form->View->backgroundPicture(), picture(stage ? c.background : "Haikei0.jpg")) << c.name;
        EXPECT_EQ(form->RectClickZone->isVisible(), c.zone) << c.name;
        EXPECT_EQ(form->FloatAniFuseikaiCount->isRunning(), !stage) << c.name;
        if (stage) {
            EXPECT_FLOAT_EQ(form->LblFuseikaiCount->opacityValue(), 1) << c.name;
        }
        form->FloatAniFuseikaiCount->stop();
    }
}

TEST_F(Posing, ANewGameShowsTheResetLabelsTheFirstBackgroundAndStillLetters) {
    fillBuiltIn(reading(3));
    // Covers both ways a game ends, lost and cleared; the click must start a new game from either.
    for (bool over : {true, false}) {
        form->Play->Game.GameOver = over;
        form->Play->Game.GameClear = !over;
        form->Play->Round.Kaitochu = false;
        form->Play->Game.SeikaiCount = over ? 17 : 30;
        form->Play->Game.RenzokuSeikaiCount = 2;
        form->Play->Game.FuseikaiCount = over ? 5 : 3;
        // The score is below the high score, so the labels show that the first is reset to 0000
        // while 3150 survives.
        form->Play->Game.Score = 1200;
        form->Play->Game.HighScore = 3150;
        form->Play->Game.UseHintCount = 4;
        form->FloatAniFuseikaiCount->start();
        fs.animations.advance(0.3);
        form->RectClickZone->setVisible(true);
        form->View->setBackgroundPicture(picture("Haikei2.jpg"));

        form->BtnShutudaiClick();
        EXPECT_EQ(form->LblSeikaiCount->text(), QStringLiteral("正解:00"));
        EXPECT_EQ(form->LblRenzokuSeikaiCount->text(), QStringLiteral("連続正解:00"));
        EXPECT_EQ(form->LblFuseikaiCount->text(), QStringLiteral("不正解:00"));
        EXPECT_EQ(form->LblScore->text(), QStringLiteral("SCORE:0000"));
        EXPECT_EQ(form->LblHighScore->text(), QStringLiteral("HIGHSCORE:3150"));
        EXPECT_EQ(form->LblHintCount->text(), QStringLiteral("HINT:0010"));
        EXPECT_FALSE(form->FloatAniFuseikaiCount->isRunning());
        EXPECT_FLOAT_EQ(form->LblFuseikaiCount->opacityValue(), 1);
        EXPECT_FALSE(form->RectClickZone->isVisible());
        EXPECT_EQ(form->View->backgroundPicture(), picture("Haikei0.jpg"));
        expectNoFlight(3);
    }
}

TEST_F(Posing, ABonusQuestionShowsItsLeaningGoldenBannerAndPlaysItsSound) {
    struct Case {
        int fuseikai;
        int draw; // answer to the bonus draw
        bool bonus;
    };
    // A bonus needs three or four wrong answers and a draw of 0. The draws 1, 19 and 9 try values
    // next to 0 and at the top of the ranges 20 and 10; with zero, two or five wrong answers, even
    // a 0 gives nothing.
    const Case cases[] = {
        {3, 0, true},  {3, 1, false}, {3, 19, false}, {4, 0, true},
        {4, 9, false}, {2, 0, false}, {5, 0, false},  {0, 0, false},
    };
    fillBuiltIn(reading(2));
    for (const Case& c : cases) {
        // Fixes just the bonus draw, recognised by its range of 20 or 10, and leaves question and
        // placement draws to the engine. The lambda refers to the current case, so it is installed
        // anew for each one.
        useRealRandom(3, [&](int n) -> std::optional<int> {
            if (n == 20 || n == 10) return c.draw;
            return std::nullopt;
        });
        form->Play->Round.Kaitochu = false;
        form->Play->Game.FuseikaiCount = c.fuseikai;
        form->Play->BonusTime = 0;
        // A different picture is loaded first, so that a banner left over from an earlier bonus
        // case cannot satisfy the comparison below.
        form->ImgTitle->loadPicture(form->PicturePath(QStringLiteral("seikai.png")));
        fs.sounds.played.clear();

        form->BtnShutudaiClick();
        const std::string name = std::to_string(c.fuseikai) + " wrong, draw " + std::to_string(c.draw);
        EXPECT_EQ(form->ImgTitle->isVisible(), c.bonus) << name;
        EXPECT_EQ(fs.sounds.played, c.bonus ? QStringList{QStringLiteral("bonus.wav")} : QStringList{})
            << name;
        if (c.bonus) {
            // QImage equality also compares the pixel format, so the file's image is converted to
            // the format in which the control holds its picture.
            EXPECT_EQ(form->ImgTitle->picture(),
                      picture("Bonus.png").convertToFormat(QImage::Format_ARGB32_Premultiplied));
            EXPECT_FLOAT_EQ(form->ImgTitle->rotationAngle(), 20);
            EXPECT_EQ(form->GlowEffectTitle->glowColor(), QColor(0xFF, 0xD7, 0x00));
        }
    }
}

// Does not use the Posing fixture, because its SetUp would copy the data files. Three clicks pass
// through the places where a picture is changed: a new stage, a bonus question and a new game.
TEST(PosingWithoutData, MissingBackgroundAndPictureFilesLeaveTheCurrentOnesAndTheGameGoesOn) {
    FakeServices fs; // the program folder has an empty Data folder
    TForm1 form(fs.services, fs.playerFolder);
    for (int n = 1; n <= BuiltinProverbCount; ++n)
        form.Catalogue.Q[n] = QStringLiteral("いぬ");
    fs.random.fallback = [engine = std::mt19937(5)](int n) mutable {
        // A range of 20 is the bonus draw at three wrong answers, so the 0 makes the second click
        // a bonus question for certain.
        return n == 20 ? 0 : std::uniform_int_distribution<int>(0, std::max(n, 1) - 1)(engine);
    };
    const QImage background = form.View->backgroundPicture();
    const QImage banner = form.ImgTitle->picture();
    form.Play->Game.SeikaiCount = 20;
    form.BtnShutudaiClick(); // a new stage 3
    // Marks the question as answered, so the next click poses a new one instead of counting as a
    // skip.
    form.Play->Round.Kaitochu = false;
    form.Play->Game.FuseikaiCount = 3;
    form.BtnShutudaiClick(); // a bonus question
    form.Play->Game.GameOver = true;
    form.Play->Round.Kaitochu = false;
    form.BtnShutudaiClick(); // a new game
    EXPECT_EQ(form.View->backgroundPicture(), background);
    EXPECT_EQ(form.ImgTitle->picture(), banner);
    // The last click must still end in an open question with both letters of the reading, not stop
    // halfway at a picture that failed to load.
    EXPECT_TRUE(form.Play->Round.Kaitochu);
    EXPECT_EQ(form.Play->Round.ShutudaiMojiCount, 2);
}

// ---- placement ----

TEST(Placement, TouchingCountsAsOverlapAndOnePixelApartIsFree) {
    struct Case {
        QPoint b;
        bool overlaps;
    };
    const QPoint a(100, 100);
    // Two places overlap when they differ by at most 50 in x and at most 100 in y. (150, 200)
    // still touches at the corner, while 51 across or 101 down is enough to be free.
    const Case cases[] = {
        {{100, 100}, true},  {{150, 100}, true}, {{50, 100}, true},   {{100, 200}, true},
        {{100, 0}, true},    {{150, 200}, true}, {{151, 100}, false}, {{49, 100}, false},
        {{100, 201}, false}, {{100, -1}, false}, {{151, 201}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotaruPlacement::overlaps(c.b, a), c.overlaps) << c.b.x() << "," << c.b.y();
        // The same pair is checked the other way round, because the result must not depend on
        // which firefly was placed first.
        EXPECT_EQ(HotaruPlacement::overlaps(a, c.b), c.overlaps) << c.b.x() << "," << c.b.y();
    }
}

TEST(Placement, AFireflyThatTouchesAnEarlierOneDrawsBothCoordinatesAgain) {
    ScriptedRandom random;
    // The second firefly draws (150, 150), 50 from the first in both directions, and is rejected;
    // (151, 100) is free. The third draws (60, 0), which is 40 across and 100 up from the first,
    // and then settles at (0, 201).
    random.script = {100, 100, 150, 150, 151, 100, 60, 0, 0, 201};
    const HotaruPlacement::Result r = HotaruPlacement::place(3, 705, 325, random);
    EXPECT_EQ(r.places, (std::vector<QPoint>{{100, 100}, {151, 100}, {0, 201}}));
    EXPECT_EQ(random.asked, (std::vector<int>{705, 325, 705, 325, 705, 325, 705, 325, 705, 325}));
    // Drawing a single firefly again is not a restart, which means abandoning the whole layout.
    EXPECT_EQ(r.restarts, 0);
    EXPECT_FALSE(r.grid);
}

namespace {

// The ASSERTs leave only this helper, not the calling test, so the caller goes on with its next
// layout. `where` names the failing case in the message.
void expectFreeAndInside(const std::vector<QPoint>& places, size_t count, const std::string& where) {
    ASSERT_EQ(places.size(), count) << where;
    for (size_t j = 0; j < places.size(); ++j) {
        const QRect a(places[j], QSize(51, 101)); // one pixel more: touching is caught
        // The limits are those of a draw from ranges 705 and 325, whose largest values are 704 and
        // 324.
        ASSERT_TRUE(places[j].x() >= 0 && places[j].x() <= 704 && places[j].y() >= 0 && places[j].y() <= 324)
            << where << ": firefly " << j << " outside";
        for (size_t k = 0; k < j; ++k)
            ASSERT_FALSE(a.intersects(QRect(places[k], QSize(51, 101))))
                << where << ": " << j << " and " << k;
    }
}

} // namespace

TEST(Placement, AnyReadingOfOneToFortyLettersIsPlacedWithoutTouchingOverManySeeds) {
    // With steps of 51 by 101, columns start at 0 to 663 and rows at 0 to 303, giving 14 times 4 =
    // 56 cells, more than the 40 letters that can be shown.
    EXPECT_EQ(HotaruPlacement::gridCapacity(705, 325), 56);
    int grids = 0;
    for (int count = 1; count <= 40; ++count) {
        for (uint32_t seed = 0; seed < 200; ++seed) {
            // The factor is larger than the biggest count, so the 8000 combinations of count and
            // seed get different generator seeds.
            MtRandomSource random(seed * 7919 + count);
            const HotaruPlacement::Result r = HotaruPlacement::place(count, 705, 325, random);
            expectFreeAndInside(r.places, count,
                                std::to_string(count) + " letters, seed " + std::to_string(seed));
            grids += r.grid;
            // Up to twenty letters, random drawing must succeed by itself; the grid is a fallback
            // for crowded layouts.
            if (count <= 20) {
                EXPECT_FALSE(r.grid) << count;
            }
        }
    }
    EXPECT_GT(grids, 0); // the longest readings needed the grid
}

TEST(Placement, ADegenerateRandomSourceStillEndsWithAFreeLayout) {
    // Sources that give the same answer for the same range put each firefly on the spot of the
    // first, for example (352, 162) with n / 2. Random drawing can then not place a second one,
    // which forces the grid.
    const std::function<int(int)> sources[] = {
        [](int) { return 0; },
        [](int n) { return n - 1; },
        [](int n) { return n / 2; },
    };
    for (const auto& source : sources) {
        // Two is the smallest count that can collide; a single firefly would be placed at once and
        // not reach the grid.
        for (int count : {2, 24, 40}) {
            ScriptedRandom random;
            random.fallback = source;
            const HotaruPlacement::Result r = HotaruPlacement::place(count, 705, 325, random);
            EXPECT_TRUE(r.grid);
            // The layouts have to be used up before the grid takes over, which also shows that the
            // retries are bounded.
            EXPECT_EQ(r.restarts, HotaruPlacement::MaxLayouts);
            expectFreeAndInside(r.places, count, std::to_string(count));
        }
    }
}
