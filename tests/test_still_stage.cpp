// Still fireflies: in every way of playing nothing flies, breathes or pulses, the wrong answers'
// warning is a steady box instead of a blink, and a waiting stage changes only its countdown.
#include "app/form1.h"
#include "fakes.h"
#include "platform/animation_clock.h"
#include "platform/float_animation.h"
#include "platform/glow_effect.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "play_fixture.h"
#include "review/review_round.h"
#include "save/play_settings_file.h"
#include "save/save_pair.h"
#include "settings/settings_launcher.h"
#include "view_shot.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Spreads the letters over the stage and never draws a bonus question.
void spreadDraws(FakeServices& fs) {
    fs.random.fallback = [next = 0](int n) mutable {
        if (n == 20 || n == 10) return 1;
        next += 7;
        return next % n;
    };
}

void step(FakeServices& fs, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
        fs.animations.advance(1.0 / 60);
}

struct Seen {
    bool pulse = false, breath = false, flight = false;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "pulse " << s.pulse << ", breath " << s.breath << ", flight " << s.flight;
}

// What each free firefly on show is doing; every one must do the same.
Seen seenOnEvery(const TForm1& form) {
    std::optional<Seen> all;
    for (const Hotaru* h : form.Hotarus) {
        if (!h->RectHotaru->isVisible() || h->IsHotaruOnKaitoran) continue;
        const Seen s{h->FloatAniLight->isRunning(),
                     h->FloatAniWidth->isRunning() && h->FloatAniHeight->isRunning(),
                     h->FloatAniX->isRunning() && h->FloatAniY->isRunning()};
        if (!all) all = s;
        EXPECT_EQ(s, *all) << "firefly " << h->index();
    }
    EXPECT_TRUE(all.has_value()) << "no firefly on show";
    return all.value_or(Seen{});
}

struct Frame {
    float x, y, w, h, opacity;
    bool operator==(const Frame&) const = default;
};

std::vector<Frame> framesOf(const TForm1& form) {
    std::vector<Frame> frames;
    for (const Hotaru* h : form.Hotarus) {
        const RectangleControl* r = h->RectHotaru;
        if (r->isVisible())
            frames.push_back({r->positionX(), r->positionY(), r->width(), r->height(), r->opacityValue()});
    }
    return frames;
}

// A window on fakes whose play keeps the stage still or not, from its start.
struct StillWindow {
    FakeServices fs;
    std::unique_ptr<TForm1> form;
    explicit StillWindow(bool still) {
        fs.folders.copyBuiltData();
        spreadDraws(fs);
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        form->Play->Settings.stillFireflies = still;
        form->Play->settingsChanged(); // on the title screen it holds at once
    }
    PlayController& play() { return *form->Play; }
    void poseAt(int seikai) {
        play().Game.SeikaiCount = seikai;
        play().Shutudai();
    }
};

} // namespace

TEST(StillFireflies, EveryWayOfPlayingKeepsItsFirefliesStillWhenChosenAndMovesAsBeforeWhenNot) {
    struct Case {
        const char* what;
        Seen moving; // as the game has always played
        std::function<void(StillWindow&)> setUp;
    };
    const Case cases[] = {
        {"the title word", {true, true, true}, [](StillWindow&) {}},
        {"stage 1", {true, false, false}, [](StillWindow& w) { w.poseAt(0); }},
        {"stage 2", {true, true, true}, [](StillWindow& w) { w.poseAt(12); }},
        {"stage 3", {true, true, true}, [](StillWindow& w) { w.poseAt(25); }},
        {"a review round over stage 2",
         {true, false, false},
         [](StillWindow& w) {
             w.poseAt(12);
             w.play().push(
                 std::make_unique<ReviewRound>(w.play().Round, QList<int32_t>{5, 6}, w.play().game()));
             w.play().Shutudai();
         }},
        {"a letter taken back in stage 2",
         {true, true, true},
         [](StillWindow& w) {
             w.poseAt(12);
             w.play().PressFirefly(0, 300, 200);
             w.play().Undo();
         }},
        {"a saved stage 2 resumed",
         {true, true, true},
         [](StillWindow& w) {
             // The game as an earlier start with moving fireflies saved it on closing.
             const bool still = w.play().Settings.stillFireflies;
             w.play().Settings.stillFireflies = false;
             w.play().settingsChanged();
             w.poseAt(12);
             w.play().CloseQuery();
             w.form.reset();
             w.form = std::make_unique<TForm1>(w.fs.services, w.fs.playerFolder);
             w.play().Settings.stillFireflies = still;
             w.play().settingsChanged();
             w.fs.dialogs.answer = true;
             w.fs.clock.now += 7000;
             w.play().Tick(); // the offer at the title's end, taken
             ASSERT_EQ(w.play().Game.SeikaiCount, 12) << "the saved game came back";
         }},
    };
    for (const Case& c : cases) {
        for (const bool still : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (still ? ", still" : ", moving"));
            StillWindow w(still);
            c.setUp(w);
            step(w.fs, 0.1);
            EXPECT_EQ(seenOnEvery(*w.form), still ? Seen{} : c.moving);
            if (!still) continue;
            EXPECT_EQ(w.fs.animations.runningCount(), 0);
            const std::vector<Frame> before = framesOf(*w.form);
            for (const Frame& f : before) {
                EXPECT_EQ(f.opacity, 1.0f);
                EXPECT_EQ(f.w, 50.0f);
                EXPECT_EQ(f.h, 100.0f);
            }
            step(w.fs, 3);
            EXPECT_EQ(framesOf(*w.form), before) << "nothing moved, breathed or pulsed";
        }
    }
}

namespace {

// The smallest rectangle holding every pixel where two pictures differ.
QRect differing(const QImage& a, const QImage& b) {
    QRect r;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

class PaintRecorder : public QObject {
public:
    QList<QRect> areas;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                areas << r;
        }
        return false;
    }
};

// A question of stage 2 waits with three wrong answers counted, their warning on show.
void waitInStageTwoWarned(StillWindow& w) {
    w.play().Game.FuseikaiCount = 3;
    w.poseAt(12);
    PlayOutcome warn;
    warn.blink = PlayOutcome::Blink::Start;
    w.play().Present(warn);
    w.play().Tick();
    step(w.fs, 0.5);
    QCoreApplication::processEvents();
}

} // namespace

TEST(StillStage, TwoFramesASecondApartDifferOnlyInsideTheCountdownAndTheWarningKeepsStill) {
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        StillWindow w(true);
        waitInStageTwoWarned(w);
        ASSERT_TRUE(w.play().answering());
        // What the view paints while shown, in stage units (the view shows the stage at 1:1).
        PaintRecorder repainted;
        w.form->show();
        QCoreApplication::processEvents();
        w.form->View->viewport()->installEventFilter(&repainted);
        const QImage first = viewShot(*w.form->View, TForm1::ClientWidth, TForm1::ClientHeight, ratio);
        const QString timeBefore = w.form->LblTimeCount->text();
        for (int half = 0; half < 2; ++half) {
            w.fs.clock.now += 500;
            w.play().Tick();
            step(w.fs, 0.5);
            EXPECT_EQ(w.form->LblFuseikaiCount->opacityValue(), 1.0f) << "no blink";
        }
        QCoreApplication::processEvents();
        const QImage second = viewShot(*w.form->View, TForm1::ClientWidth, TForm1::ClientHeight, ratio);
        ASSERT_NE(w.form->LblTimeCount->text(), timeBefore) << "a second of the countdown went by";

        // The countdown's label with its halo, in the picture's pixels.
        LabelControl* time = w.form->LblTimeCount;
        const int halo = time->glow()->margin();
        const QRectF timeArea = time->sceneBoundingRect().adjusted(-halo, -halo, halo, halo);
        const QRect changed = differing(first, second);
        EXPECT_FALSE(changed.isEmpty());
        const QRectF changedOnStage(changed.x() / ratio, changed.y() / ratio, changed.width() / ratio,
                                    changed.height() / ratio);
        EXPECT_TRUE(timeArea.contains(changedOnStage))
            << "changed " << changedOnStage.x() << "," << changedOnStage.y() << " " << changedOnStage.width()
            << "x" << changedOnStage.height();
        EXPECT_FALSE(repainted.areas.isEmpty()) << "the countdown was repainted";
        for (const QRect& area : repainted.areas)
            EXPECT_TRUE(timeArea.contains(QRectF(area)))
                << "repainted " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        EXPECT_EQ(w.fs.animations.runningCount(), 0);
        EXPECT_TRUE(w.form->RectFuseikaiMark->isVisible()) << "the warning shows as a steady box";
    }
}

TEST(StillStage, TheWarningIsABlinkOnAMovingStageAndABoxOnAStillOneFromTheNextQuestion) {
    StillWindow w(false);
    waitInStageTwoWarned(w);
    EXPECT_TRUE(w.form->FloatAniFuseikaiCount->isRunning());
    EXPECT_FALSE(w.form->RectFuseikaiMark->isVisible());

    // Chosen while a question is answered: that question keeps its look.
    w.play().Settings.stillFireflies = true;
    w.play().settingsChanged();
    EXPECT_TRUE(w.form->FloatAniFuseikaiCount->isRunning());
    EXPECT_TRUE(w.form->Hotarus[0].FloatAniX->isRunning());

    w.play().Shutudai();
    EXPECT_FALSE(w.form->FloatAniFuseikaiCount->isRunning());
    EXPECT_EQ(w.form->LblFuseikaiCount->opacityValue(), 1.0f);
    EXPECT_TRUE(w.form->RectFuseikaiMark->isVisible());
    EXPECT_EQ(seenOnEvery(*w.form), Seen{});

    // And back: the blink comes again with the next question.
    w.play().Settings.stillFireflies = false;
    w.play().Shutudai();
    EXPECT_TRUE(w.form->FloatAniFuseikaiCount->isRunning());
    EXPECT_FALSE(w.form->RectFuseikaiMark->isVisible());
    EXPECT_EQ(seenOnEvery(*w.form), (Seen{true, true, true}));

    // A warning that ends takes its box with it.
    w.play().Settings.stillFireflies = true;
    w.play().Shutudai();
    ASSERT_TRUE(w.form->RectFuseikaiMark->isVisible());
    w.play().StopFuseikaiBlink();
    EXPECT_FALSE(w.form->RectFuseikaiMark->isVisible());
}

// The box is dark enough behind the orange-red count to read it as well as the counters read.
TEST(StillStage, TheWarningBoxLeavesTheCountLegible) {
    StillWindow w(true);
    waitInStageTwoWarned(w);
    for (Hotaru* h : w.form->Hotarus)
        h->RectHotaru->setVisible(false); // none may sit over the box here
    const QImage shot = viewShot(*w.form->View, TForm1::ClientWidth, TForm1::ClientHeight, 1);
    const QRectF box = w.form->RectFuseikaiMark->sceneBoundingRect();
    // The box's fill just inside its edge, away from the letters.
    const QColor fill = shot.pixelColor(QPointF(box.left() + 4, box.bottom() - 4).toPoint());
    const auto luminance = [](QColor c) {
        const auto lin = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double text = luminance(QColor(0xFF, 0x45, 0x00));
    EXPECT_GE((text + 0.05) / (luminance(fill) + 0.05), 4.5)
        << fill.name().toStdString() << " " << box.left() << "," << box.bottom();
}

TEST(StillFireflies, ThePlayTakesTheChoiceFromTheNextQuestionAndTheReviewFollowsIt) {
    PlayFixture p;
    p.play.Game.SeikaiCount = 12;
    p.pose();
    EXPECT_EQ(p.screen.motion, FireflyMotion::Flying);
    p.play.Settings.stillFireflies = true;
    p.play.settingsChanged();
    EXPECT_FALSE(p.screen.still) << "not while a question is answered";
    p.play.PressFirefly(0, 300, 200);
    p.play.Undo();
    EXPECT_EQ(p.screen.givenBackMotion, FireflyMotion::Flying);
    EXPECT_TRUE(p.play.legsChain());

    p.pose();
    EXPECT_TRUE(p.screen.still);
    EXPECT_EQ(p.screen.motion, FireflyMotion::Still);
    EXPECT_FALSE(p.play.legsChain()) << "a stopped flight starts no leg";
    p.play.PressFirefly(0, 300, 200);
    p.play.Undo();
    EXPECT_EQ(p.screen.givenBackMotion, FireflyMotion::Still);

    p.play.push(std::make_unique<ReviewRound>(p.play.Round, QList<int32_t>{5, 6}, p.play.game()));
    p.pose();
    EXPECT_EQ(p.screen.motion, FireflyMotion::Still);
    p.play.Settings.stillFireflies = false;
    p.pose();
    EXPECT_EQ(p.screen.motion, FireflyMotion::Pulsing) << "the review's own fireflies pulse as before";
    p.play.pop(PlayController::Redraw::Moving);
    EXPECT_EQ(p.screen.motion, FireflyMotion::Flying);
}

// The window reads the player's choice after the title word is laid, and takes every change the
// settings window makes: on the title screen the word keeps still, or flies again, at once.
TEST(StillFireflies, TheWindowTakesTheChoiceFromTheSettingsFileAndTheSettingsWindowOnTheTitle) {
    FakeServices fs;
    fs.folders.copyBuiltData();
    spreadDraws(fs);
    QDir().mkpath(fs.playerFolder.path());
    PlaySettings chosen;
    chosen.stillFireflies = true;
    PlaySettingsFile(fs.playerFolder.file(SavePair::settingsName())).save(chosen);
    TForm1 form(fs.services, fs.playerFolder);
    ASSERT_TRUE(form.Play->Title);
    step(fs, 0.1);
    EXPECT_EQ(seenOnEvery(form), Seen{});

    chosen.stillFireflies = false;
    emit form.Settei->settingsChanged(chosen);
    step(fs, 1);
    EXPECT_EQ(seenOnEvery(form), (Seen{true, true, true}));

    // Kept still in mid-flight: the word stays where it is seen, whole.
    std::vector<QPointF> seen;
    for (const Hotaru* h : form.Hotarus)
        seen.emplace_back(h->RectHotaru->positionX(), h->RectHotaru->positionY());
    chosen.stillFireflies = true;
    emit form.Settei->settingsChanged(chosen);
    EXPECT_EQ(seenOnEvery(form), Seen{});
    for (const Hotaru* h : form.Hotarus)
        EXPECT_EQ(QPointF(h->RectHotaru->positionX(), h->RectHotaru->positionY()), seen[size_t(h->index())]);
}

TEST(StillFireflies, AFirstStartFollowsTheDesktopThatAsksForLessMotionAndALaterOneKeepsThePlayersChoice) {
    FakeServices fs;
    fs.folders.copyBuiltData();
    spreadDraws(fs);
    fs.services.desktopPrefersStill = [] { return true; };
    const QString settings = fs.playerFolder.file(SavePair::settingsName());
    {
        TForm1 form(fs.services, fs.playerFolder);
        EXPECT_TRUE(form.Play->Settings.stillFireflies);
        step(fs, 0.1);
        EXPECT_EQ(seenOnEvery(form), Seen{});
        PlaySettings moving = form.Play->Settings;
        moving.stillFireflies = false;
        ASSERT_TRUE(PlaySettingsFile(settings).save(moving)); // as the settings window keeps a choice
    }
    TForm1 again(fs.services, fs.playerFolder);
    EXPECT_FALSE(again.Play->Settings.stillFireflies);
}
