// Answer entry as the player sees it in the window: fireflies taken into the answer row and given
// back, presses through the scene, the hint button and its key. What the play decides is tested
// on the controller alone (test_play_entry.cpp).
#include "app/form1.h"
#include "fakes.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"
#include "save_helpers.h"

#include <QGraphicsScene>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// A reading of `n` different letters, あいうえお...
QString reading(int n) {
    static const QString letters = QStringLiteral(
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ");
    return letters.left(n);
}

constexpr float RowW = 755.0f / 22; // a firefly in the answer row
constexpr float RowH = 2 * RowW;
constexpr float BarTop = 525;

struct Entry : ::testing::Test {
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        form.reset();
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        fs.random.fallback = [engine = std::mt19937(11)](int n) mutable {
            return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine);
        };
    }

    // Poses `yomi` through the question button, as a judged game at `seikai` correct answers
    // would (20 and more: the click zone counts).
    void pose(const QString& yomi, int seikai = 0, int hintsUsed = 0) {
        for (int n = 1; n <= BuiltinProverbCount; ++n)
            form->Catalogue.Q[n] = yomi;
        form->Play->Game.SeikaiCount = seikai;
        form->Play->Game.UseHintCount = hintsUsed;
        form->Play->Round.Kaitochu = false;
        form->BtnShutudaiClick();
        fs.sounds.played.clear();
    }

    void click(int f, float x = 1, float y = 1) {
        form->HotaruMouseDown(form->Hotarus[f].RectHotaru, Qt::LeftButton, Qt::NoModifier, x, y);
    }

    // Ends the flights of firefly f without a new leg, and sets it on a leg of `seconds` from
    // (x, y) to (toX, toY).
    void setLeg(int f, float x, float y, float toX, float toY, float seconds = 9) {
        form->Play->GameLoading = true;
        form->Hotarus[f].FloatAniX->stop();
        form->Hotarus[f].FloatAniY->stop();
        form->Play->GameLoading = false;
        form->Hotarus[f].RectHotaru->setPosition(x, y);
        form->Hotarus[f].FloatAniX->setStopValue(toX);
        form->Hotarus[f].FloatAniY->setStopValue(toY);
        form->Hotarus[f].FloatAniX->setDuration(seconds);
        form->Hotarus[f].FloatAniY->setDuration(seconds);
        form->Hotarus[f].FloatAniX->start();
        form->Hotarus[f].FloatAniY->start();
    }

    std::vector<FloatAnimation*> animations(int f) const {
        return {form->Hotarus[f].FloatAniWidth, form->Hotarus[f].FloatAniHeight, form->Hotarus[f].FloatAniX, form->Hotarus[f].FloatAniY,
                form->Hotarus[f].FloatAniLight};
    }
};

} // namespace

TEST_F(Entry, APressCountsAtTheFireflysPlacePlusThePointWithinIt) {
    // The zone is 152..609 across and 104..417 down; the press reaches the play as a point of the
    // stage: the firefly's place plus the point within it.
    struct Case {
        const char* name;
        int seikai;
        float x, y;   // the firefly's place
        float cx, cy; // the click within the firefly
        bool accepted;
    };
    const Case cases[] = {
        {"left edge", 20, 130, 200, 22, 50, true},
        {"one pixel left of it", 20, 130, 200, 21, 50, false},
        {"right edge", 20, 580, 200, 29, 50, true},
        {"one pixel right of it", 20, 580, 200, 30, 50, false},
        {"top edge", 25, 300, 60, 10, 44, true},
        {"one pixel above it", 25, 300, 60, 10, 43, false},
        {"bottom edge", 29, 300, 325, 10, 92, true},
        {"one pixel below it", 29, 300, 325, 10, 93, false},
        {"top left corner", 20, 152, 104, 0, 0, true},
        {"bottom right corner", 20, 559, 317, 50, 100, true},
        {"far outside the zone", 20, 0, 0, 1, 1, false},
        {"below twenty anywhere counts", 19, 0, 0, 1, 1, true},
        {"below twenty, far corner", 19, 655, 225, 49, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pose(reading(3), c.seikai);
        setLeg(1, c.x, c.y, c.x, c.y);
        click(1, c.cx, c.cy);
        EXPECT_EQ(form->Hotarus[1].IsHotaruOnKaitoran, c.accepted);
        EXPECT_EQ(fs.sounds.played, c.accepted ? QStringList{"click.wav"} : QStringList{});
        EXPECT_EQ(form->BtnUndo->isEnabled(), c.accepted);
        if (!c.accepted) {
            // Ignored means untouched: still flying, same size and place.
            EXPECT_TRUE(form->Hotarus[1].FloatAniX->isRunning());
            EXPECT_FLOAT_EQ(form->Hotarus[1].RectHotaru->width(), 50);
            EXPECT_FLOAT_EQ(form->Hotarus[1].RectHotaru->positionX(), c.x);
        }
    }
}

TEST_F(Entry, LettersFillOneRowUpToTwentyAndTwoRowsBeyond) {
    for (int letters : {3, 20, 21, 40}) {
        SCOPED_TRACE(letters);
        SetUp();
        pose(reading(letters));
        for (int n = 0; n < letters; ++n) {
            // Firefly order is not letter order: take them from the back.
            const int f = letters - 1 - n;
            click(f);
            const RectangleControl* r = form->Hotarus[f].RectHotaru;
            const bool upper = letters > 20 && n < 20;
            const int place = letters > 20 && n >= 20 ? n - 20 : n;
            EXPECT_FLOAT_EQ(r->width(), RowW) << n;
            EXPECT_FLOAT_EQ(r->height(), RowH) << n;
            EXPECT_FLOAT_EQ(form->Hotarus[f].ImgLight->height(), RowW) << n;
            EXPECT_FLOAT_EQ(r->positionX(), RowW * place + 5) << n;
            EXPECT_FLOAT_EQ(r->positionY(), BarTop - (upper ? 2 : 1) * RowH) << n;
        }
        if (letters == 20) {
            // The twentieth letter, firefly 0, ends the row.
            const RectangleControl* last = form->Hotarus[0].RectHotaru;
            EXPECT_NEAR(last->positionX() + last->width(), 691.4, 0.05);
        }
    }
}

TEST_F(Entry, AnAcceptedClickStopsTheFireflyWhereItsLegEndsAtFullLight) {
    struct Case {
        const char* name;
        int seikai, f;
    };
    const Case cases[] = {
        {"resting in stage 1", 0, 0},
        {"flying across in stage 2", 12, 2},
        {"flying up and down in stage 3", 24, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pose(reading(5), c.seikai);
        if (c.seikai >= 20) setLeg(c.f, 300, 200, 444, 325, 8); // clicked inside the zone
        fs.animations.advance(1.3);
        const bool flying = c.seikai >= 10;
        const RectangleControl* r = form->Hotarus[c.f].RectHotaru;
        EXPECT_LT(r->opacityValue(), 1);
        if (flying) {
            EXPECT_LT(r->width(), 50);
        }
        const QPointF end =
            flying ? QPointF(form->Hotarus[c.f].FloatAniX->stopValue(), form->Hotarus[c.f].FloatAniY->stopValue())
                   : QPointF(r->positionX(), r->positionY());
        fs.random.asked.clear();

        click(c.f);
        EXPECT_EQ(fs.sounds.played, QStringList{"click.wav"});
        for (FloatAnimation* a : animations(c.f))
            EXPECT_FALSE(a->isRunning());
        EXPECT_TRUE(fs.random.asked.empty()) << "a new flight leg was drawn";
        EXPECT_FLOAT_EQ(r->opacityValue(), 1);
        EXPECT_FLOAT_EQ(form->Hotarus[c.f].HotaruOldPosX, end.x());
        EXPECT_FLOAT_EQ(form->Hotarus[c.f].HotaruOldPosY, end.y());
        EXPECT_FLOAT_EQ(r->positionX(), 5);
        EXPECT_FLOAT_EQ(r->positionY(), BarTop - RowH);
        EXPECT_TRUE(form->BtnUndo->isEnabled());

        // In the row it neither moves, breathes nor pulses.
        fs.animations.advance(12);
        EXPECT_FLOAT_EQ(r->positionX(), 5);
        EXPECT_FLOAT_EQ(r->width(), RowW);
        EXPECT_FLOAT_EQ(r->opacityValue(), 1);

        // A second click on it is ignored.
        click(c.f);
        EXPECT_FLOAT_EQ(r->positionX(), 5);
        EXPECT_EQ(fs.sounds.played.size(), 1);
    }
}

TEST_F(Entry, AClickOnTheTitleWordLeavesItsFireflyFlying) {
    form->Timer1Timer();
    click(0); // title word on fireflies 0..6
    EXPECT_TRUE(form->Hotarus[0].FloatAniX->isRunning());
    EXPECT_FALSE(form->Hotarus[0].IsHotaruOnKaitoran);
    EXPECT_TRUE(fs.sounds.played.isEmpty());
}

TEST_F(Entry, UndoInStageOneSetsTheFireflyBackWhereItWasClickedStandingStill) {
    pose(reading(4));
    const QPointF at = form->Hotarus[2].RectHotaru->pos();
    fs.animations.advance(0.5);
    click(2);
    click(0);
    fs.animations.advance(1);
    form->BtnUndo->click();
    EXPECT_TRUE(form->Hotarus[2].IsHotaruOnKaitoran);
    EXPECT_FALSE(form->Hotarus[0].IsHotaruOnKaitoran);
    EXPECT_TRUE(form->BtnUndo->isEnabled());
    form->BtnUndo->click();
    EXPECT_FALSE(form->Hotarus[2].IsHotaruOnKaitoran);
    EXPECT_EQ(form->Hotarus[2].RectHotaru->pos(), at);
    EXPECT_FLOAT_EQ(form->Hotarus[2].RectHotaru->width(), 50);
    EXPECT_FLOAT_EQ(form->Hotarus[2].RectHotaru->height(), 100);
    EXPECT_FLOAT_EQ(form->Hotarus[2].ImgLight->height(), 50);
    EXPECT_EQ(fs.sounds.played, (QStringList{"click.wav", "click.wav", "click.wav", "click.wav"}));
    // Nothing left to take back.
    EXPECT_FALSE(form->BtnUndo->isEnabled());

    EXPECT_TRUE(form->Hotarus[2].FloatAniLight->isRunning());
    for (FloatAnimation* a :
         {form->Hotarus[2].FloatAniWidth, form->Hotarus[2].FloatAniHeight, form->Hotarus[2].FloatAniX, form->Hotarus[2].FloatAniY})
        EXPECT_FALSE(a->isRunning());
    fs.animations.advance(20);
    EXPECT_EQ(form->Hotarus[2].RectHotaru->pos(), at);
    EXPECT_FLOAT_EQ(form->Hotarus[2].RectHotaru->width(), 50);
    // The firefly can be clicked again.
    click(2);
    EXPECT_TRUE(form->Hotarus[2].IsHotaruOnKaitoran);
}

TEST_F(Entry, UndoFromStageTwoFliesTheFireflyFromItsLegsEndTowardsTheFartherSide) {
    // Even fireflies choose by the middle across (755 div 2 = 377), odd ones by the middle down
    // (600 div 2 = 300); the other coordinate is drawn.
    struct Case {
        const char* name;
        int seikai, f;
        float endX, endY;
        float wantX, wantY; // -1: the drawn value
        int drawRange;
    };
    const Case cases[] = {
        {"even, right of the middle, flies to the left edge", 12, 2, 378, 100, 0, -1, 325},
        {"even, on the middle, flies to the right edge", 12, 2, 377, 100, 705, -1, 325},
        {"even, at the right edge", 15, 0, 705, 30, 0, -1, 325},
        {"even, at the left edge", 24, 4, 0, 250, 705, -1, 325},
        {"odd, below the middle, flies to the top", 12, 1, 200, 301, -1, 0, 705},
        {"odd, on the middle, flies to the bottom", 12, 1, 200, 300, -1, 325, 705},
        {"odd, at the top", 27, 3, 600, 0, -1, 325, 705},
        {"odd, at the bottom", 19, 3, 10, 325, -1, 0, 705},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pose(reading(5), c.seikai);
        setLeg(c.f, 300, 200, c.endX, c.endY, 9);
        fs.animations.advance(0.1);
        click(c.f);
        fs.random.script = {123};
        fs.random.asked.clear();
        form->BtnUndo->click();

        const RectangleControl* r = form->Hotarus[c.f].RectHotaru;
        EXPECT_FLOAT_EQ(r->positionX(), c.endX);
        EXPECT_FLOAT_EQ(r->positionY(), c.endY);
        EXPECT_EQ(fs.random.asked, std::vector<int>{c.drawRange});
        EXPECT_FLOAT_EQ(form->Hotarus[c.f].FloatAniX->stopValue(), c.wantX < 0 ? 123 : c.wantX);
        EXPECT_FLOAT_EQ(form->Hotarus[c.f].FloatAniY->stopValue(), c.wantY < 0 ? 123 : c.wantY);
        EXPECT_FLOAT_EQ(form->Hotarus[c.f].FloatAniX->duration(), 9);
        EXPECT_FLOAT_EQ(form->Hotarus[c.f].FloatAniY->duration(), 9);
        for (FloatAnimation* a : animations(c.f))
            EXPECT_TRUE(a->isRunning());
        EXPECT_FALSE(form->Hotarus[c.f].IsHotaruOnKaitoran);

        // It breathes from full size again and flies off from where it was.
        fs.animations.advance(0.9);
        EXPECT_GT(r->width(), 25);
        EXPECT_LT(r->width(), 50);
        EXPECT_NEAR(r->height(), 2 * r->width(), 1e-3);
        const float wantX = c.wantX < 0 ? 123 : c.wantX;
        EXPECT_NEAR(r->positionX(), c.endX + (wantX - c.endX) * 0.1f, 0.01);
        // It reaches the other side and goes on leg after leg.
        fs.random.script.clear();
        fs.animations.advance(8.2);
        EXPECT_TRUE(form->Hotarus[c.f].FloatAniX->isRunning());
    }
}

// ---- real presses through the scene ----

namespace {

struct ScenePresses : Entry {
    void SetUp() override {
        Entry::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void press(QPointF scenePoint, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = form->View->mapFromScene(scenePoint);
        QTest::mousePress(form->View->viewport(), button, Qt::NoModifier, at);
        QTest::mouseRelease(form->View->viewport(), button, Qt::NoModifier, at);
    }
};

} // namespace

TEST_F(ScenePresses, APressOnAFireflyReachesTheClickHandlerWithItsOwnCoordinates) {
    pose(reading(4), 20);
    setLeg(0, 400, 150, 400, 150);
    setLeg(1, 600, 0, 600, 0);
    setLeg(3, 0, 0, 0, 0);
    // The press point is judged in the window: 151 is outside the zone, 152 on its edge.
    setLeg(2, 130, 200, 130, 200);
    press({151, 230});
    EXPECT_TRUE(form->Play->Round.KaitoranText.isEmpty());
    press({152, 230});
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("う"));
    // Any mouse button counts.
    press({420, 240}, Qt::RightButton);
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("うあ"));
    // A press where no firefly is does nothing.
    press({600, 400});
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("うあ"));
}

TEST_F(ScenePresses, LabelsAndPicturesLyingOverAFireflyLetThePressThrough) {
    pose(reading(3));
    // The written proverb and the message are brought in front of everything, at their places
    // below the event picture; the event picture too.
    form->Hotarus[1].RectHotaru->setPosition(300, 300);
    form->LblSeikaiBun->setPositionY(339);
    form->LblSeikaiBun->setVisible(true);
    form->LblSeikaiBun->bringToFront();
    form->Hotarus[0].RectHotaru->setPosition(100, 380);
    form->LblMsg->setPositionY(372);
    form->LblMsg->setVisible(true);
    form->LblMsg->bringToFront();
    form->Hotarus[2].RectHotaru->setPosition(360, 200);
    form->ImgTitle->setVisible(true);
    form->ImgTitle->bringToFront();
    const QPointF onProverb(320, 355), onMessage(120, 420), onPicture(380, 250);
    ASSERT_EQ(form->Scene->items(onProverb).first(), form->LblSeikaiBun);
    ASSERT_EQ(form->Scene->items(onMessage).first(), form->LblMsg);
    ASSERT_EQ(form->Scene->items(onPicture).first(), form->ImgTitle);

    press(onProverb);
    press(onMessage);
    press(onPicture);
    EXPECT_EQ(form->Play->Round.KaitoranText, QStringLiteral("いあう"));
}

// ---- when a hint can be had ----

namespace {

// A window on fakes whose every question reads いぬ. A player's own question may be that short,
// and a full row of fewer than three letters does not turn the hint off by its length: only
// the end of the question can.
std::unique_ptr<TForm1> windowOfInu(FakeServices& fs) {
    auto form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
    for (int n = 1; n <= BuiltinProverbCount; ++n)
        form->Catalogue.Q[n] = QStringLiteral("いぬ");
    return form;
}

void poseInu(FakeServices& fs, TForm1& form) {
    SaveHelpers::endTitle(fs, form);
    form.BtnShutudaiClick();
}

// Fireflies 0 and 1 carry い and ぬ: in order the answer is right, backwards wrong.
void answerInu(TForm1& form, bool right) {
    SaveHelpers::click(form, right ? 0 : 1);
    SaveHelpers::click(form, right ? 1 : 0);
}

// Starts a window on a saved game of question 1 (おににかなぼう) with `row` in the answer row.
std::unique_ptr<TForm1> resumed(FakeServices& fs, const QList<int>& row, bool answering, int32_t timeLeft) {
    fs.folders.copyBuiltData();
    TDataRec r = SaveHelpers::freshRecord(1, 7);
    SaveHelpers::putInRow(r, row);
    r.Kaitochu = answering;
    r.TimeCount = timeLeft;
    r.UseHintCount = 2;
    SaveHelpers::saveFiles(
        fs, r, SaveHelpers::iniBytes(SaveHelpers::rowText(QStringLiteral("おににかなぼう"), row)));
    fs.dialogs.answer = true;
    auto form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
    SaveHelpers::endTitle(fs, *form);
    return form;
}

} // namespace

TEST(HintButton, IsUsableOnlyWhileAQuestionIsBeingAnsweredAndItsKeyAtAnyOtherMomentShowsNothing) {
    using Reach = std::function<std::unique_ptr<TForm1>(FakeServices&)>;
    struct Case {
        const char* name;
        Reach reach;
        bool usable;
    };
    const Case cases[] = {
        {"the title's first seconds", [](FakeServices& fs) { return windowOfInu(fs); }, false},
        {"the title once the question button wakes",
         [](FakeServices& fs) {
             auto f = windowOfInu(fs);
             SaveHelpers::endTitle(fs, *f);
             return f;
         },
         false},
        {"a question just posed",
         [](FakeServices& fs) {
             auto f = windowOfInu(fs);
             poseInu(fs, *f);
             return f;
         },
         true},
        {"after a time-out",
         [](FakeServices& fs) {
             auto f = windowOfInu(fs);
             poseInu(fs, *f);
             fs.clock.now += f->Play->Round.KaitoLimitTime;
             f->Timer1Timer();
             return f;
         },
         false},
        {"after a right answer",
         [](FakeServices& fs) {
             auto f = windowOfInu(fs);
             poseInu(fs, *f);
             answerInu(*f, true);
             return f;
         },
         false},
        {"after a wrong answer",
         [](FakeServices& fs) {
             auto f = windowOfInu(fs);
             poseInu(fs, *f);
             answerInu(*f, false);
             return f;
         },
         false},
        {"after game over",
         [](FakeServices& fs) {
             auto f = windowOfInu(fs);
             poseInu(fs, *f);
             f->Play->Game.FuseikaiCount = PlayRules{}.wrongLimit - 1;
             answerInu(*f, false);
             return f;
         },
         false},
        {"after game clear",
         [](FakeServices& fs) {
             auto f = windowOfInu(fs);
             poseInu(fs, *f);
             f->Play->Game.SeikaiCount = PlayRules{}.clearAt() - 1;
             answerInu(*f, true);
             return f;
         },
         false},
        {"a resumed game whose clock had run out",
         [](FakeServices& fs) {
             return resumed(fs, {0, 1}, false, 0);
         },
         false},
        {"a resumed game in the middle of a question",
         [](FakeServices& fs) { return resumed(fs, {0}, true, 20000); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices fs;
        SaveHelpers::useRealRandom(fs, 3);
        const std::unique_ptr<TForm1> form = c.reach(fs);
        EXPECT_EQ(form->BtnHint->isEnabled(), c.usable);

        const int32_t used = form->Play->Game.UseHintCount;
        const QString label = form->LblHintCount->text();
        const auto onRow = [&form] {
            int n = 0;
            for (int i = 0; i < TForm1::HotaruCount; ++i)
                n += form->Hotarus[i].IsHotaruOnKaitoran;
            return n;
        };
        const int row = onRow();
        form->BtnHint->click();
        QTest::keyClicks(form->View, QStringLiteral("?"));
        if (c.usable) {
            EXPECT_EQ(form->LblHintCount->text(),
                      QStringLiteral("HINT:%1").arg(10 - used - 2, 4, 10, QChar(u'0')));
            EXPECT_EQ(onRow(), row + 2);
        } else {
            EXPECT_EQ(form->LblHintCount->text(), label);
            EXPECT_EQ(onRow(), row);
        }
    }
}
