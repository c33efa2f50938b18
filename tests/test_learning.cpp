/*
 * Checks the one-line meaning shown under a built-in proverb's written form once its answer is
 * judged: that it fits, when it comes and goes, how it glows, and how the game's message makes
 * room for it. Most tests run the real window, posing a question and ending it by a right answer,
 * a wrong one or the clock, then compare the controls' boxes. The last test sets up the caption
 * with two bare labels, where it follows the visibility of one and moves the other out of its way.
 */
#include "app/form1.h"
#include "catalogue/builtin_proverbs.h"
#include "game_fixture.h"
#include "learning/meaning_caption.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <gtest/gtest.h>

namespace {
QString str(std::u16string_view text) {
    // The length is passed because a string view need not end in a zero.
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// In scene coordinates, so that controls with different parents can be compared. For a turned
// control this is the upright box around its corners, larger than the control itself.
QRectF box(const Control* c) {
    return c->mapRectToScene(QRectF(0, 0, c->width(), c->height()));
}

// Poses the player's first own question, as answering.
void posePlayersQuestion(GameFixture& g) {
    TForm1& f = *g.form;
    f.Catalogue.TuikaJukugo = {QStringLiteral("自作のことわざ")};
    f.Catalogue.TuikaYomi = {QStringLiteral("じさくのことわざ")};
    f.Catalogue.TuikaJukugos = 1;
    f.Catalogue.SpeakMoji.resize(QuestionCatalogue::BuiltinSlots + 1);
    f.Play->Round.MondaiNo = QuestionCatalogue::FirstTuikaNo;
    f.Play->Round.ShutudaiBun = f.Catalogue.TuikaYomi[0];
    f.Play->Round.ShutudaiMojiCount = static_cast<int32_t>(f.Play->Round.ShutudaiBun.size());
    f.Play->Round.KaitoranText.clear();
    f.Play->Round.Kaitochu = true;
}

enum class Outcome { Right, Wrong, TimedOut };

// Ends the question on show the way `how` says.
void finish(GameFixture& g, Outcome how) {
    TForm1& f = *g.form;
    switch (how) {
    case Outcome::Right:
        g.answer(f.Play->Round.ShutudaiBun);
        break;
    case Outcome::Wrong:
        // Moves the first letter to the end, おににかなぼう becoming ににかなぼうお: the right letters and
        // length in the wrong order. This is wrong for any reading whose letters are not all
        // alike.
        g.answer(f.Play->Round.ShutudaiBun.mid(1) + f.Play->Round.ShutudaiBun.left(1));
        break;
    case Outcome::TimedOut:
        // Starting from the present clock makes the elapsed time exactly 5000, equal to the limit,
        // so reaching the limit already counts as running out.
        f.Play->Round.KaitoStartTime = static_cast<int32_t>(g.fs.clock.now);
        f.Play->Round.KaitoLimitTime = 5000;
        g.fs.clock.now += 5000;
        f.Timer1Timer();
        break;
    }
}

// Poses built-in question n with its own table row.
void poseBuiltin(GameFixture& g, int n) {
    const BuiltinProverb& p = BuiltinProverbs[static_cast<size_t>(n - 1)];
    g.pose(n, str(p.reading), str(p.written), str(p.speech));
}
} // namespace

TEST(MeaningCaption, EveryMeaningFitsOnTheCaptionsOneLine) {
    GameFixture g;
    const LabelControl* caption = g.form->Meaning->label();
    QFont font = QApplication::font();
    // Measured at the caption's own size, as the application font's default could be smaller and
    // let a long meaning pass. setPixelSize takes whole pixels, hence the rounding.
    font.setPixelSize(qRound(caption->fontSize()));
    const QFontMetricsF metrics(font);
    for (const BuiltinProverb& p : BuiltinProverbs) {
        const QRectF needed = metrics.boundingRect(str(p.meaning));
        EXPECT_LE(needed.width(), caption->width()) << p.number;
        EXPECT_LE(metrics.height(), caption->height()) << p.number;
    }
}

TEST(MeaningCaption, AppearsUnderTheWrittenFormAfterEveryJudgedAnswerAndGoesWithIt) {
    // The player's own questions have no built-in meaning, so for them the written form must
    // appear without a caption, whether the answer was right or time ran out.
    struct Case {
        const char* name;
        int number; // 0: the player's own question
        Outcome how;
        bool shown;
    };
    const Case cases[] = {
        {"right", 1, Outcome::Right, true},
        {"wrong", 43, Outcome::Wrong, true},
        {"timed out", 166, Outcome::TimedOut, true},
        {"an English saying", 170, Outcome::Right, true},
        {"the player's question, right", 0, Outcome::Right, false},
        {"the player's question, timed out", 0, Outcome::TimedOut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture g;
        TForm1& f = *g.form;
        const LabelControl* caption = f.Meaning->label();
        if (c.number > 0)
            poseBuiltin(g, c.number);
        else
            posePlayersQuestion(g);
        EXPECT_FALSE(caption->isVisible()); // nothing before the answer is judged

        finish(g, c.how);
        ASSERT_TRUE(f.LblSeikaiBun->isVisible());
        EXPECT_EQ(caption->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(caption->text(), str(BuiltinMeaning(c.number)));
            const QRectF written = box(f.LblSeikaiBun);
            const QRectF meaning = box(caption);
            EXPECT_FLOAT_EQ(meaning.top(), written.bottom()); // directly under, not on top of it
            // Below the event picture's own box (a tilted picture's corners reach lower, over the
            // written form too).
            const QRectF picture(f.ImgTitle->positionX(), f.ImgTitle->positionY(), f.ImgTitle->width(),
                                 f.ImgTitle->height());
            EXPECT_FALSE(meaning.intersects(picture));
        }

        // The next question hides the written form, and the meaning with it.
        f.Play->Round.Kaitochu = false;
        f.BtnShutudaiClick();
        EXPECT_FALSE(f.LblSeikaiBun->isVisible());
        EXPECT_FALSE(caption->isVisible());
    }
}

TEST(MeaningCaption, StaysWithItsProverbAndTheGameMessageComesAfterIt) {
    struct Case {
        const char* name;
        float messageAt; // as built, or where the title period left it
        int fuseikai, seikai;
        Outcome how;
    };
    // Comes to 372, the bottom edge of the written form and so the very place of the caption. A
    // message starting there has to move, while one at 432 is already clear.
    const float underWrittenForm = 176 + 153 + 10 + 33;
    const Case cases[] = {
        {"game over by a wrong answer", 432, 4, 0, Outcome::Wrong},
        {"game over by a wrong answer, message under the written form", underWrittenForm, 4, 0,
         Outcome::Wrong},
        {"game over by time, message under the written form", underWrittenForm, 4, 0, Outcome::TimedOut},
        {"game clear", 432, 0, 29, Outcome::Right},
        {"game clear, message under the written form", underWrittenForm, 0, 29, Outcome::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture g;
        TForm1& f = *g.form;
        f.LblMsg->setPositionY(c.messageAt);
        poseBuiltin(g, 120);
        // One step from the end: 4 + 1 wrong answers or a timeout end the game, 29 + 1 right ones
        // clear it.
        f.Play->Game.FuseikaiCount = c.fuseikai;
        f.Play->Game.SeikaiCount = c.seikai;
        finish(g, c.how);
        ASSERT_TRUE(f.Play->Game.GameOver || f.Play->Game.GameClear);
        ASSERT_TRUE(f.LblMsg->isVisible());
        ASSERT_TRUE(f.Meaning->label()->isVisible());

        const QRectF message = box(f.LblMsg);
        const QRectF meaning = box(f.Meaning->label());
        EXPECT_FALSE(message.intersects(meaning));
        // QRectF::intersects is false for boxes that merely share an edge, so this agrees with the
        // next check, which wants the two to touch.
        EXPECT_FALSE(meaning.intersects(box(f.LblSeikaiBun)));
        EXPECT_EQ(meaning.top(), box(f.LblSeikaiBun).bottom()); // straight under the written form
        EXPECT_GE(message.top(), meaning.bottom());             // the message after the meaning
        EXPECT_LE(message.bottom(), box(f.Rectangle3).top());   // above the button bar

        // The next question: the message goes back to its own place.
        f.BtnShutudaiClick();
        // Holds whether or not the message was moved: a shift for the caption must not become its
        // new place.
        EXPECT_FLOAT_EQ(f.LblMsg->positionY(), c.messageAt);
    }
}

TEST(MeaningCaption, IsNotShownWithTheTitleMessage) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    // Late enough for the title's message to appear. It uses the same label as the messages that
    // end a game, so a visible message alone must not bring up the caption.
    fs.clock.now += 7000;
    form.Timer1Timer();
    ASSERT_TRUE(form.LblMsg->isVisible());
    EXPECT_FALSE(form.Meaning->label()->isVisible());
    EXPECT_FALSE(form.LblSeikaiBun->isVisible());
}

TEST(MeaningCaption, GlowsAsTheWindowsGoldLabelsDo) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    const GlowEffect::Look& caption = form.Meaning->label()->glow()->look();
    for (LabelControl* l : {form.LblScore, form.LblSeikaiBun}) {
        const GlowEffect::Look& label = l->glow()->look();
        EXPECT_EQ(caption.color, label.color);
        EXPECT_FLOAT_EQ(caption.softness, label.softness);
        EXPECT_FLOAT_EQ(caption.opacity, label.opacity);
        EXPECT_EQ(caption.enabled, label.enabled);
    }
}

TEST(MeaningCaption, AMessageInItsWayStandsBelowItAndGoesBackWhenEitherGoes) {
    QGraphicsScene scene;
    auto* written = new LabelControl();
    auto* message = new LabelControl();
    // The scene takes ownership of both labels. The caption is declared later and so is destroyed
    // before the scene and the labels it was given.
    scene.addItem(written);
    scene.addItem(message);
    written->setBounds(13, 339, 740, 33);
    message->setBounds(15, 372, 740, 65);
    written->setVisible(false);
    message->setVisible(false);
    MeaningCaption caption(written, [] { return 1; });
    caption.keepClear(message);
    const LabelControl* label = caption.label();

    struct Step {
        const char* name;
        bool writtenShown, messageShown;
        float messagePlacedAt, messageStandsAt;
    };
    // Where a message wanting 372 must stand while the caption is shown: right at its lower edge.
    const float belowCaption = 372 + MeaningCaption::Height;
    const Step steps[] = {
        {"written form alone", true, false, 372, 372},
        {"message appears in the caption's place", true, true, 372, belowCaption},
        {"message placed lower, out of the way", true, true, 432, 432},
        {"message placed back", true, true, 372, belowCaption},
        {"message goes: back to its own place", true, false, 372, 372},
        {"message again", true, true, 372, belowCaption},
        {"the written form hidden, the message in its own place", false, true, 372, 372},
    };
    // The steps share the same labels, so each starts from the state the last one left. In the
    // fifth, the message is placed at 372 while still visible, and hiding it must bring it to 372
    // again. In the sixth it is placed while hidden, and showing it must push it down.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        written->setVisible(s.writtenShown);
        message->setPositionY(s.messagePlacedAt);
        message->setVisible(s.messageShown);
        EXPECT_EQ(label->isVisible(), s.writtenShown);
        // The box stays at 339 + 33 = 372 even in the step where the caption is hidden.
        EXPECT_FLOAT_EQ(caption.captionBox().top(), 372);
        EXPECT_FLOAT_EQ(message->positionY(), s.messageStandsAt);
    }
}
