// Whole games played through the real handlers: from the title screen to game clear, and to
// game over, with time passing on the clock, the timer ticks and the animations.
#include "app/form1.h"
#include "fakes.h"
#include "learning/meaning_caption.h"
#include "game_fixture.h"
#include "platform/cp932.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

// Drives a real form with a fake clock, fixed random draws and hand-advanced animations. The
// helpers press the button and call the mouse handler as a player would, and pass() is what moves
// time, so a test must call it wherever the game is expected to tick, fly or run out of time.
struct FullGame : ::testing::Test {
    FakeServices fs;
    std::unique_ptr<TForm1> form;
    // The clock value at which the next timer tick is due. It is unsigned like the clock, so it is
    // compared by difference and not by size.
    uint32_t nextTick = 0;

    // The random draws are set before the form is built, so they also cover anything it draws
    // while starting. The clock is set before it too, and the first tick is due 500 ms later.
    void SetUp() override {
        fs.folders.copyBuiltData();
        // No bonus question: its draws (1 in 20, 1 in 10) never come up. Places drawn across
        // (0..704) and down (0..324) stay within the click zone's span: a firefly flying up and
        // down far left or right of the zone stays out of reach for a whole leg, longer than the
        // time of a letter in stage 3.
        fs.random.fallback = [engine = std::mt19937(2024)](int n) mutable {
            auto draw = [&](int from, int to) {
                return std::uniform_int_distribution<int>(from, to)(engine);
            };
            if (n == 20 || n == 10) return 1;
            if (n == 705) return draw(152, 559);
            if (n == 325) return draw(104, 317);
            // An empty or negative range gives 0, since uniform_int_distribution needs its lower
            // end to be no greater than its upper end.
            return n <= 0 ? 0 : draw(0, n - 1);
        };
        fs.clock.now = 100000;
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        nextTick = fs.clock.now + 500;
    }

    QImage picture(const char* name) const { return QImage(form->PicturePath(QString::fromLatin1(name))); }

    // Lets `ms` pass in steps of 20 ms: the clock, the animations and every 500 ms a tick.
    void pass(int ms) {
        // Time moves in whole steps, so a length that is no multiple of 20 is rounded up: 30 ms
        // would pass as 40. The clock and the animations move before the tick, which therefore
        // sees the new time and positions.
        for (int t = 0; t < ms; t += 20) {
            fs.clock.now += 20;
            fs.animations.advance(0.02);
            // The signed difference stays right when the 32-bit clock wraps: with the tick due at
            // 100 and the clock at 4294967290, the difference is -106, so it is not yet due. A
            // plain comparison would call it overdue.
            if (static_cast<int32_t>(fs.clock.now - nextTick) >= 0) {
                // Counts on from the due time and not from the present, which keeps the ticks on
                // an even 500 ms grid.
                nextTick += 500;
                form->Timer1Timer();
            }
        }
    }

    int fireflyFor(int pos) const { return FireflyFor(*form, pos); }

    // Clicks firefly f as a player would: from 20 correct answers on, waits until part of it is
    // inside the click zone and clicks there; otherwise clicks its middle.
    void clickFirefly(int f) {
        // A negative number means there is no such firefly, and would index outside the array
        // below.
        ASSERT_GE(f, 0);
        const RectangleControl* r = form->Hotarus[f].RectHotaru;
        QRectF at(r->positionX(), r->positionY(), r->width(), r->height());
        // Twenty right answers means question 21, the first of the third stage, where the click
        // zone is shown.
        if (form->Play->Game.SeikaiCount >= 20) {
            const QRectF zone(form->RectClickZone->positionX(), form->RectClickZone->positionY(),
                              form->RectClickZone->width(), form->RectClickZone->height());
            // Waiting uses up answering time as well, since pass() also runs the ticks. The
            // rectangle is read again after each step because the firefly has moved; the limit of
            // 20 seconds turns an endless wait into a failure.
            for (int waited = 0; !at.intersects(zone); waited += 20) {
                ASSERT_LT(waited, 20000) << "firefly " << f << " never came into the zone";
                pass(20);
                at = QRectF(r->positionX(), r->positionY(), r->width(), r->height());
            }
            // The middle of the overlap lies on the firefly and inside the zone at once, which the
            // middle of the firefly itself need not do.
            at = at.intersected(zone);
        }
        // Checked after the wait, during which the question may have ended. A late click would be
        // ignored and the test would fail somewhere less clear.
        ASSERT_TRUE(form->Play->Round.Kaitochu) << "the time ran out";
        const QPointF p = at.center();
        // The handler wants the point relative to the firefly's own corner: with the firefly at
        // 100, 50, a click at 120, 60 is passed as 20, 10.
        form->HotaruMouseDown(form->Hotarus[f].RectHotaru, Qt::LeftButton, Qt::NoModifier,
                              static_cast<float>(p.x() - r->positionX()),
                              static_cast<float>(p.y() - r->positionY()));
    }

    // Clicks the letters of the reading in order, `gap` ms apart.
    void answerRight(int gap = 300) {
        for (int pos = 0; pos < form->Play->Round.ShutudaiMojiCount; ++pos) {
            pass(gap);
            clickFirefly(fireflyFor(pos));
            // An ASSERT inside a helper returns from that helper alone, so the loop has to look
            // for the failure and stop by itself.
            if (HasFatalFailure()) return;
        }
    }

    // Clicks the letters in an order whose text differs from the reading at its first letter.
    void answerWrong() {
        // A copy of the reading, kept so that the positions and the final comparison rest on the
        // same text throughout.
        const QString yomi = form->Play->Round.ShutudaiBun;
        // Looks for the first position whose letter differs from the opening one. For ななころ it
        // passes over the second な and stops at 2.
        int first = 1;
        while (first < yomi.size() && yomi[first] == yomi[0])
            ++first;
        // A reading made of one repeated letter spells the same in any order, so it could not be
        // answered wrongly this way.
        ASSERT_LT(first, yomi.size()) << "a reading of one repeated letter";
        pass(300);
        clickFirefly(first);
        for (int pos = 0; pos < yomi.size(); ++pos) {
            if (pos == first) continue;
            pass(300);
            clickFirefly(fireflyFor(pos));
        }
        EXPECT_NE(form->Play->Round.KaitoranText, yomi);
    }

    void startAfterTitle() {
        // Ticks fall on multiples of 500 ms, so after 6800 ms the last one came at 6500, still
        // within the title. The next 400 ms bring the tick at 7000 that enables the buttons.
        pass(6800);
        EXPECT_FALSE(form->BtnShutudai->isEnabled());
        EXPECT_FALSE(form->LblMsg->isVisible());
        pass(400);
        ASSERT_TRUE(form->BtnShutudai->isEnabled());
        EXPECT_TRUE(form->BtnTuikaMondai->isEnabled());
        EXPECT_TRUE(form->LblMsg->isVisible());
        EXPECT_EQ(form->LblMsg->text(), QStringLiteral("[出題]ボタンを押せば始まります。"));
        // Enabling the buttons does not end the title state: that happens at the first press of
        // the question button.
        EXPECT_TRUE(form->Play->Title);
        form->BtnShutudai->click();
        EXPECT_FALSE(form->Play->Title);
        EXPECT_FALSE(form->LblMsg->isVisible());
        EXPECT_FALSE(form->BtnTuikaMondai->isEnabled());
    }

    // Asks about the first count fireflies, those that carry letters of the current reading. Each
    // must be moving across and changing its width; one at rest makes the answer false.
    bool flying(int count) const {
        for (int i = 0; i < count; ++i) {
            if (!form->Hotarus[i].FloatAniX->isRunning() || !form->Hotarus[i].FloatAniWidth->isRunning()) return false;
        }
        return true;
    }

    // value() gives an empty array for a number outside the list, so questions without a spoken
    // text come out as empty and the tests skip their speech check.
    QByteArray spokenFor(int mondai) const { return form->Catalogue.SpeakMoji.value(mondai); }
};

} // namespace

TEST_F(FullGame, ThirtyRightAnswersFromTheTitleScreenClearTheGameWithANewRecord) {
    startAfterTitle();
    // The test keeps its own running total and compares it after each answer, so a wrong amount
    // shows at the question where it arose.
    int32_t score = 0;
    for (int q = 1; q <= 30; ++q) {
        SCOPED_TRACE("question " + std::to_string(q) + ", reading " + form->Play->Round.ShutudaiBun.toStdString());
        // Questions 1 to 10 are stage 1, 11 to 20 stage 2 and 21 to 30 stage 3. Integer division
        // keeps question 10 in the first: (10 - 1) / 10 + 1 = 1.
        const int stage = (q - 1) / 10 + 1;
        ASSERT_TRUE(form->Play->Round.Kaitochu);
        EXPECT_EQ(form->Play->Game.FuseikaiCount, 0);
        EXPECT_TRUE(form->Play->Round.KaitoranText.isEmpty());
        EXPECT_EQ(form->RectClickZone->isVisible(), stage == 3);
        EXPECT_EQ(flying(form->Play->Round.ShutudaiMojiCount), stage >= 2);
        // Five seconds a letter up to question 20, then 250 ms less with each question: 4750 at
        // question 21 and 2500 at question 30, so a six-letter reading there allows 15000 ms.
        EXPECT_EQ(form->Play->Round.KaitoLimitTime,
                  uint32_t(form->Play->Round.ShutudaiMojiCount) * (stage < 3 ? 5000u : uint32_t(5000 - 250 * (q - 20))));
        if (q == 11 || q == 21) {
            EXPECT_EQ(form->View->backgroundPicture(), picture(q == 11 ? "Haikei1.jpg" : "Haikei2.jpg"));
            // The labels the stage clear left behind are refreshed.
            EXPECT_EQ(form->LblRenzokuSeikaiCount->text(), QStringLiteral("連続正解:00"));
            EXPECT_EQ(form->LblHintCount->text(), QStringLiteral("HINT:0010"));
        }
        // The number and the expected streak are taken before answering, because clearing a stage
        // sets the streak back to 0 and the old value is still needed for the score and the label.
        const int mondai = form->Play->Round.MondaiNo;
        const int renzoku = form->Play->Game.RenzokuSeikaiCount + 1;
        fs.sounds.played.clear();
        const size_t spoken = fs.speech.spoken.size();

        answerRight();
        if (HasFatalFailure()) return;

        // Judged at the last click, with the time left as the last tick saw it.
        score += 10 + form->Play->Round.TimeCount / 1000 + (renzoku >= 3 ? 100 : 0);
        EXPECT_FALSE(form->Play->Round.Kaitochu);
        EXPECT_EQ(form->Play->Game.SeikaiCount, q);
        EXPECT_EQ(form->LblSeikaiCount->text(), QStringLiteral("正解:") + ZeroPad(q, 2));
        EXPECT_EQ(form->Play->Game.Score, score);
        EXPECT_EQ(form->LblScore->text(), QStringLiteral("SCORE:") + ZeroPad(score, 4));
        EXPECT_EQ(form->LblSeikaiBun->text(), form->Catalogue.MondaiSeikai(mondai));
        EXPECT_TRUE(form->LblSeikaiBun->isVisible());
        if (!spokenFor(mondai).isEmpty()) {
            ASSERT_EQ(fs.speech.spoken.size(), spoken + 1);
            EXPECT_EQ(fs.speech.spoken.back(), spokenFor(mondai));
        }

        QString sound = renzoku >= 3 ? "renzokuseikai.wav" : "seikai.wav";
        QString banner = renzoku >= 3 ? "renzokuseikai.png" : "seikai.png";
        // Clearing a stage takes precedence over the streak: question 10 also has a streak of ten,
        // yet the stage sound and banner are expected. At the end the record banner is shown with
        // the game-clear sound.
        if (q == 10 || q == 20) {
            sound = "stageclear.wav";
            banner = QString::number(q) + "toppa.png";
        } else if (q == 30) {
            sound = "gameclear.wav";
            banner = "newrecord.png";
        }
        // The last letter still gives its click before the answer is judged, so there is one click
        // for each letter and the result sound comes after them.
        QStringList sounds(form->Play->Round.ShutudaiMojiCount, QStringLiteral("click.wav"));
        sounds << sound;
        EXPECT_EQ(fs.sounds.played, sounds);
        EXPECT_EQ(form->EventPictureName, banner);
        EXPECT_TRUE(form->ImgTitle->isVisible());
        EXPECT_FLOAT_EQ(form->ImgTitle->rotationAngle(), 0);

        if (q == 10 || q == 20) {
            // The counters are zeroed; their labels wait for the next question.
            EXPECT_EQ(form->Play->Game.RenzokuSeikaiCount, 0);
            EXPECT_EQ(form->LblRenzokuSeikaiCount->text(),
                      QStringLiteral("連続正解:") + ZeroPad(renzoku, 2));
        }
        if (q < 30) {
            // Three ticks go by between questions and must not count the time down any further.
            pass(1500);
            EXPECT_EQ(form->LblTimeCount->text(), ZeroPad(form->Play->Round.TimeCount / 1000, 4)); // left alone
            form->BtnShutudai->click();
        }
    }

    EXPECT_TRUE(form->Play->Game.GameClear);
    EXPECT_FALSE(form->RectClickZone->isVisible());
    // The record is certain to fall: the streak restarts in each stage, so 8 of its 10 answers
    // earn the extra 100, which makes at least 30 * 10 + 24 * 100 = 2700.
    EXPECT_GT(score, 2000);
    EXPECT_EQ(form->Play->Game.HighScore, score);
    // The stored high score is already the new one, but its label keeps the old number until the
    // next game begins.
    EXPECT_EQ(form->LblHighScore->text(), QStringLiteral("HIGHSCORE:2000"));
    EXPECT_TRUE(form->LblMsg->isVisible());
    EXPECT_EQ(form->LblMsg->text(),
              QStringLiteral("記録更新!! (") + QString::number(score) +
                  QStringLiteral("点) おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。"));
    // Under the written form and its meaning.
    EXPECT_FLOAT_EQ(form->LblMsg->positionY(), 372 + MeaningCaption::Height);
    EXPECT_TRUE(fs.dialogs.messages.isEmpty());

    // The cleared game is saved.
    QFile record(form->playerFolder.path() + QStringLiteral("/record1.dat"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray bytes = record.readAll();
    // The record has a fixed size, so a wrong length fails here before the read at a fixed offset
    // below.
    ASSERT_EQ(bytes.size(), 2032);
    // Read as little-endian whatever the machine's own byte order, and equal to the thirty right
    // answers just given.
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 1984), 30);

    // Time passes without a question; then the button starts a new game.
    pass(3000);
    EXPECT_TRUE(form->Play->Game.GameClear);
    // After a cleared game the same button starts over: the counts return to 0, the first
    // background comes back and the fireflies rest again, while the high score label now catches
    // up.
    form->BtnShutudai->click();
    EXPECT_EQ(form->Play->Game.SeikaiCount, 0);
    EXPECT_EQ(form->Play->Game.Score, 0);
    EXPECT_EQ(form->LblHighScore->text(), QStringLiteral("HIGHSCORE:") + ZeroPad(score, 4));
    EXPECT_EQ(form->View->backgroundPicture(), picture("Haikei0.jpg"));
    EXPECT_FALSE(flying(form->Play->Round.ShutudaiMojiCount));
    EXPECT_TRUE(form->Play->Round.Kaitochu);
}

TEST_F(FullGame, FiveWrongAnswersWrongOrdersAndTimeOutsEndTheGame) {
    startAfterTitle();
    // One right answer first, so that the wrong ones have points to take.
    answerRight();
    ASSERT_EQ(form->Play->Game.SeikaiCount, 1);
    int32_t score = form->Play->Game.Score;
    // More than the ten basic points, so the first wrong answer takes its full ten and still
    // leaves something over.
    ASSERT_GT(score, 10);
    pass(500);

    enum How { WrongOrder, TimeOut };
    // The two ways of failing alternate, which shows that they add to the same count. The fifth,
    // which ends the game, is a wrong order.
    const How hows[] = {WrongOrder, TimeOut, WrongOrder, TimeOut, WrongOrder};
    for (int w = 1; w <= 5; ++w) {
        SCOPED_TRACE("wrong answer " + std::to_string(w));
        form->BtnShutudai->click();
        ASSERT_TRUE(form->Play->Round.Kaitochu);
        EXPECT_FALSE(form->Play->Game.Bonus);
        const int mondai = form->Play->Round.MondaiNo;
        fs.sounds.played.clear();
        const size_t spoken = fs.speech.spoken.size();
        QStringList sounds;
        if (hows[w - 1] == WrongOrder) {
            answerWrong();
            sounds = QStringList(form->Play->Round.ShutudaiMojiCount, QStringLiteral("click.wav"));
        } else {
            // One letter in, then the time runs out: the label counts down to 0000.
            pass(300);
            clickFirefly(fireflyFor(0));
            sounds << QStringLiteral("click.wav");
            const uint32_t limit = form->Play->Round.KaitoLimitTime;
            // With the 300 ms already spent, 2200 ms are left. The last tick may lie up to half a
            // second back, so the label was set with 2200 to 2700 ms to go and reads 2 either way.
            pass(int(limit) - 2500);
            EXPECT_TRUE(form->Play->Round.Kaitochu);
            EXPECT_EQ(form->LblTimeCount->text(), QStringLiteral("0002"));
            pass(3000);
            EXPECT_FALSE(form->Play->Round.Kaitochu);
            // Though the time is overrun by 800 ms, the count stops at 0 and does not go negative.
            EXPECT_EQ(form->Play->Round.TimeCount, 0);
            EXPECT_EQ(form->LblTimeCount->text(), QStringLiteral("0000"));
            EXPECT_EQ(form->Play->Round.KaitoranText.size(), 1);
            EXPECT_TRUE(form->BtnTuikaMondai->isEnabled());
            // A click now is ignored.
            form->HotaruMouseDown(form->Hotarus[fireflyFor(1)].RectHotaru, Qt::LeftButton, Qt::NoModifier, 10, 10);
            EXPECT_EQ(form->Play->Round.KaitoranText.size(), 1);
        }
        if (HasFatalFailure()) return;
        // A wrong answer costs ten points but never takes the score below 0: from 18 it goes to 8,
        // then to 0, and stays there.
        score = std::max(0, score - 10);
        // The sound of the fifth wrong answer is replaced, not followed, by the game-over sound.
        sounds << (w < 5 ? QStringLiteral("fuseikai.wav") : QStringLiteral("gameover.wav"));
        EXPECT_EQ(fs.sounds.played, sounds);
        EXPECT_EQ(form->Play->Game.FuseikaiCount, w);
        EXPECT_EQ(form->LblFuseikaiCount->text(), QStringLiteral("不正解:") + ZeroPad(w, 2));
        EXPECT_EQ(form->Play->Game.RenzokuSeikaiCount, 0);
        EXPECT_EQ(form->Play->Game.Score, score);
        EXPECT_EQ(form->Play->Game.SeikaiCount, 1);
        // The counter starts blinking at the third wrong answer and keeps on for the fourth and
        // fifth.
        EXPECT_EQ(form->FloatAniFuseikaiCount->isRunning(), w >= 3);
        EXPECT_EQ(form->EventPictureName,
                  w < 5 ? QStringLiteral("fuseikai.png") : QStringLiteral("GameOver.png"));
        EXPECT_FLOAT_EQ(form->ImgTitle->rotationAngle(), 20);
        EXPECT_EQ(form->LblSeikaiBun->text(), form->Catalogue.MondaiSeikai(mondai));
        EXPECT_TRUE(form->LblSeikaiBun->isVisible());
        if (!spokenFor(mondai).isEmpty()) {
            ASSERT_EQ(fs.speech.spoken.size(), spoken + 1);
            EXPECT_EQ(fs.speech.spoken.back(), spokenFor(mondai));
        }
        EXPECT_EQ(form->Play->Game.GameOver, w == 5);
        EXPECT_FALSE(form->BtnUndo->isEnabled());
        pass(700);
    }

    EXPECT_TRUE(form->LblMsg->isVisible());
    EXPECT_EQ(form->LblMsg->text(),
              QStringLiteral("お疲れさまでした。\r\n[出題]ボタンを押すとゲームを再開します。"));
    EXPECT_EQ(form->Play->Game.HighScore, 2000);
    // Unlike a cleared game, a game that is over leaves no record file behind.
    EXPECT_FALSE(QFileInfo::exists(form->playerFolder.path() + QStringLiteral("/record1.dat")));
    // The blink goes on through game over.
    pass(5000);
    EXPECT_TRUE(form->FloatAniFuseikaiCount->isRunning());
    EXPECT_EQ(form->Play->Game.FuseikaiCount, 5);

    // The question button begins again.
    form->BtnShutudai->click();
    EXPECT_FALSE(form->Play->Game.GameOver);
    EXPECT_EQ(form->Play->Game.FuseikaiCount, 0);
    EXPECT_EQ(form->Play->Game.SeikaiCount, 0);
    // The blink is stopped and the label made fully opaque again; stopping alone could leave it
    // faded at whatever point it had reached.
    EXPECT_FALSE(form->FloatAniFuseikaiCount->isRunning());
    EXPECT_FLOAT_EQ(form->LblFuseikaiCount->opacityValue(), 1);
    EXPECT_TRUE(form->Play->Round.Kaitochu);
}
