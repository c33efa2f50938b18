/*
 * Drives a whole TForm1 on fake services to check how a saved game comes back. Either a first
 * window is played and closed, or a record and a settings file are written directly. A second
 * window on the same folders may then offer the saved game when its title period ends. The record
 * is judged before the offer and the settings file after a Yes, and a failure at either point has
 * to leave the title screen running. Restored games are checked in their fields, labels and
 * buttons, and often by playing on.
 */
#include "app/form1.h"
#include "fakes.h"
#include "platform/embedded_picture.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"
#include "save/data_rec.h"
#include "save_helpers.h"

#include <QCheckBox>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace SaveHelpers;

namespace {

const QString Offer = QStringLiteral("前回の続きからゲームを始めますか？");
const QString StartMessage = QStringLiteral("[出題]ボタンを押せば始まります。");
// It has seven letters, which is why records of question 1 are made with seven fireflies.
const QString Oni = QStringLiteral("おににかなぼう"); // built-in question 1

// A window showing this picture has not switched to a stage picture, so the background tests
// compare with it.
QImage designedBackground() {
    return EmbeddedPicture::load(QStringLiteral("background"));
}

// A second run on the folders of the first: a window started afresh and its title period ended.
struct Resume {
    // Declared before form and so destroyed after it: the window is built on these services and
    // may still use them while it goes away.
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    Resume() {
        fs.folders.copyBuiltData();
        useRealRandom(fs, 21);
    }
    // The answer has to be set before endTitle, because the question box comes up while the title
    // period ends. A Yes restores within the same call, so the caller finds the game ready
    // afterwards.
    void start(bool yes = true) {
        fs.dialogs.answer = yes;
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        endTitle(fs, *form);
    }
    // The title screen as it goes on when no game was restored.
    void expectTitleGoesOn() {
        TForm1& f = *form;
        EXPECT_TRUE(f.Play->Title);
        EXPECT_FALSE(f.Play->GameLoading);
        EXPECT_TRUE(f.Timer1->isActive());
        EXPECT_TRUE(f.BtnShutudai->isEnabled());
        EXPECT_TRUE(f.BtnTuikaMondai->isEnabled());
        EXPECT_TRUE(f.LblMsg->isVisible());
        EXPECT_EQ(f.LblMsg->text(), StartMessage);
        EXPECT_TRUE(f.ImgTitle->isVisible());
        EXPECT_EQ(f.Play->Round.MondaiNo, 0);
        // The title word stands in ShutudaiBun although MondaiNo is 0. A restore given up halfway
        // would show here or in the fields around it.
        EXPECT_EQ(f.Play->Round.ShutudaiBun, QStringLiteral("ひらりもじたま"));
        EXPECT_TRUE(f.Play->Round.KaitoranText.isEmpty());
        EXPECT_EQ(f.Play->Game.SeikaiCount, 0);
        // Holds for tests without a question file of the player's; a question appended by an
        // abandoned restore would make it 1.
        EXPECT_EQ(f.Catalogue.TuikaJukugos, 0);
        EXPECT_TRUE(f.Hotarus[0].FloatAniX->isRunning()); // the title word still flies
    }
};

// Built-in question 1 with two letters in the row, saved while answering.
TDataRec oniRecord() {
    TDataRec r = freshRecord(1, 7);
    // Fireflies 0 and 1 carry the first two letters of the reading, so a settings file that fits
    // this record has to hold "おに" as the row.
    putInRow(r, {0, 1});
    return r;
}

} // namespace

TEST(Resuming, RestoresEveryFieldThatAnotherWindowSaved) {
    Resume s;
    FakeServices& fs = s.fs;
    const QString Tatsu = QStringLiteral("たつとりあとをにごさず"); // question 11

    // Outlives the first window, whose fireflies are gone by the time the second window is
    // compared with them.
    struct Snapshot {
        std::array<float, 40> x{}, y{}, oldX{}, oldY{};
        std::array<int32_t, 40> rowSlots{};
        std::array<bool, 40> inRow{};
        std::array<bool, QuestionCatalogue::BuiltinSlots> asked{};
    } saved;
    {
        TForm1 a(fs.services, fs.playerFolder);
        a.Play->Game.SeikaiCount = 12; // stage 2, in the middle of it
        pose(fs, a, 3);
        pose(fs, a, 11); // a skip: two questions asked
        a.Play->Game.RenzokuSeikaiCount = 2;
        a.Play->Game.FuseikaiCount = 3;
        a.Play->Game.Score = 345;
        // The hint taken below makes it 5, the number expected after the restore.
        a.Play->Game.UseHintCount = 4;
        a.Play->Game.Bonus = true;
        a.Play->Game.HighScore = 2500;
        a.CheckBoxSound->setChecked(false);
        // From ten correct answers on the fireflies fly, so this moves them away from where they
        // were posed; a restore that put them at a default place would be noticed.
        fs.animations.advance(1.5);
        click(a, 0);
        click(a, 1);
        a.BtnHintClick(); // the third letter by a hint
        // Moving the clock alone changes nothing in the window; the tick that follows takes the
        // 3210 ms off the limit of 55000 and leaves 51790.
        fs.clock.now += 3210;
        a.Timer1Timer();
        ASSERT_EQ(a.Play->Round.KaitoranText, QStringLiteral("たつと"));
        ASSERT_EQ(a.Play->Round.TimeCount, 55000 - 3210);
        // Closing is what writes the saved game; without it the second window would have nothing
        // to offer.
        EXPECT_TRUE(a.close());
        for (int i = 0; i < 40; ++i) {
            saved.x[i] = a.Hotarus[i].RectHotaru->positionX();
            saved.y[i] = a.Hotarus[i].RectHotaru->positionY();
            saved.oldX[i] = a.Hotarus[i].HotaruOldPosX;
            saved.oldY[i] = a.Hotarus[i].HotaruOldPosY;
            saved.inRow[i] = a.Hotarus[i].IsHotaruOnKaitoran;
        }
        saved.rowSlots = a.Play->Round.HotaruNoOnKaitoran;
        saved.asked = a.Play->Game.ShutudaiSumi;
    }

    s.start();
    TForm1& b = *s.form;
    EXPECT_EQ(fs.dialogs.questions, QStringList{Offer});
    EXPECT_FALSE(b.Play->Title);
    EXPECT_TRUE(b.Play->GameLoaded);
    EXPECT_FALSE(b.Play->GameLoading);
    EXPECT_TRUE(b.Timer1->isActive());
    EXPECT_FALSE(b.ImgTitle->isVisible());
    EXPECT_FALSE(b.ImgLogo->isVisible());
    EXPECT_FALSE(b.LblMsg->isVisible());

    EXPECT_EQ(b.Play->Round.MondaiNo, 11);
    EXPECT_EQ(b.Play->Round.ShutudaiBun, Tatsu);
    EXPECT_EQ(b.Play->Round.ShutudaiMojiCount, 11);
    EXPECT_EQ(b.Play->Game.ShutudaiSumi, saved.asked);
    EXPECT_EQ(b.Play->Game.ShutudaiCount, 2);
    EXPECT_EQ(b.Play->Round.KaitoranText, QStringLiteral("たつと"));
    EXPECT_EQ(b.Play->Round.HotaruNoOnKaitoran, saved.rowSlots);
    // Old positions are compared for all forty fireflies, but flags, places and letters just for
    // the eleven that the reading uses.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.Hotarus[i].HotaruOldPosX, saved.oldX[i]);
        EXPECT_EQ(b.Hotarus[i].HotaruOldPosY, saved.oldY[i]);
        EXPECT_EQ(b.Hotarus[i].RectHotaru->isVisible(), i < 11);
        if (i >= 11) continue;
        EXPECT_EQ(b.Hotarus[i].IsHotaruOnKaitoran, saved.inRow[i]);
        EXPECT_EQ(b.Hotarus[i].RectHotaru->positionX(), saved.x[i]);
        EXPECT_EQ(b.Hotarus[i].RectHotaru->positionY(), saved.y[i]);
        EXPECT_EQ(b.Hotarus[i].TextMoji->text(), Tatsu.mid(i, 1));
    }

    EXPECT_EQ(b.Play->Game.SeikaiCount, 12);
    EXPECT_EQ(b.LblSeikaiCount->text(), QStringLiteral("正解:12"));
    EXPECT_EQ(b.Play->Game.RenzokuSeikaiCount, 2);
    EXPECT_EQ(b.LblRenzokuSeikaiCount->text(), QStringLiteral("連続正解:02"));
    EXPECT_EQ(b.Play->Game.FuseikaiCount, 3);
    EXPECT_EQ(b.LblFuseikaiCount->text(), QStringLiteral("不正解:03"));
    EXPECT_TRUE(b.FloatAniFuseikaiCount->isRunning());
    EXPECT_EQ(b.Play->Round.TimeCount, 51790);
    // The label shows whole seconds, rounded down: 51790 ms gives 51.
    EXPECT_EQ(b.LblTimeCount->text(), QStringLiteral("0051"));
    EXPECT_EQ(b.Play->Round.KaitoLimitTime, 55000u);
    EXPECT_TRUE(b.Play->Round.Kaitochu);
    // The start time is set back by the 3210 ms already used, so that the next tick counts on from
    // 51790 and not from the full limit.
    EXPECT_EQ(b.Play->Round.KaitoStartTime, static_cast<int32_t>(fs.clock.now - (55000 - 51790)));
    EXPECT_EQ(b.Play->Game.Score, 345);
    EXPECT_EQ(b.LblScore->text(), QStringLiteral("SCORE:0345"));
    EXPECT_TRUE(b.Play->Game.Bonus);
    EXPECT_EQ(b.Play->Game.UseHintCount, 5);
    EXPECT_EQ(b.LblHintCount->text(), QStringLiteral("HINT:0005"));
    EXPECT_TRUE(b.Play->Game.IsUseHint);
    // Taken at start-up from the record.
    EXPECT_EQ(b.Play->Game.HighScore, 2500);
    EXPECT_EQ(b.LblHighScore->text(), QStringLiteral("HIGHSCORE:2500"));
    EXPECT_FALSE(b.CheckBoxSound->isChecked());

    EXPECT_FALSE(b.BtnHint->isEnabled()); // three letters entered
    EXPECT_FALSE(b.BtnUndo->isEnabled());
    EXPECT_FALSE(b.BtnTuikaMondai->isEnabled());
    EXPECT_EQ(b.View->backgroundPicture(), QImage(b.PicturePath(QStringLiteral("Haikei1.jpg"))));
    EXPECT_FALSE(b.RectClickZone->isVisible());

    // The game goes on from there: the last letter goes back where it was clicked from, and the
    // answer completed in the new run is judged right.
    b.BtnUndoClick();
    EXPECT_EQ(b.Play->Round.KaitoranText, QStringLiteral("たつ"));
    // Firefly 2 came into the row by the hint in the first run; it can return to its place because
    // the old positions are part of the record.
    EXPECT_EQ(b.Hotarus[2].RectHotaru->positionX(), saved.oldX[2]);
    EXPECT_EQ(b.Hotarus[2].RectHotaru->positionY(), saved.oldY[2]);
    // Fireflies 0 and 1 are still in the row, so clicking 2 to 10 completes the eleven letters and
    // raises the correct count from 12 to 13.
    for (int i = 2; i < 11; ++i)
        click(b, i);
    EXPECT_FALSE(b.Play->Round.Kaitochu);
    EXPECT_EQ(b.Play->Game.SeikaiCount, 13);
    EXPECT_EQ(b.LblSeikaiBun->text(), QStringLiteral("立つ鳥跡を濁さず"));
}

TEST(Resuming, TheOfferFollowsTheCountsOfTheSavedGame) {
    struct Case {
        bool present;
        int seikai, fuseikai;
        bool offered;
    };
    // A game is offered while it has fewer than 30 right and fewer than 5 wrong answers: 29 and 4
    // are the highest counts still offered, and reaching 30 or 5 is enough to end it.
    const Case cases[] = {
        {true, 29, 4, true}, {true, 0, 0, true},   {true, 30, 0, false},
        {true, 0, 5, false}, {true, 30, 5, false}, {false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.seikai << " right, " << c.fuseikai << " wrong" << (c.present ? "" : ", no record"));
        Resume s;
        if (c.present) {
            TDataRec r = oniRecord();
            r.SeikaiCount = c.seikai;
            r.FuseikaiCount = c.fuseikai;
            saveFiles(s.fs, r, iniBytes(QStringLiteral("おに")));
        }
        // Answered with No, so that the title screen is expected to go on in each case, offered or
        // not.
        s.start(false);
        EXPECT_EQ(s.fs.dialogs.questions, c.offered ? QStringList{Offer} : QStringList{});
        // GameLoaded is set once an offer has been made, even when the answer was No.
        EXPECT_EQ(s.form->Play->GameLoaded, c.offered);
        s.expectTitleGoesOn();
    }
}

TEST(Resuming, TheOfferIsMadeOnceAndNoLeavesBothFilesAsTheyWere) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        Resume s;
        saveFiles(s.fs, oniRecord(), iniBytes(QStringLiteral("おに")));
        const QByteArray record = readBytes(recordPath(s.fs));
        const QByteArray settings = readBytes(iniPath(s.fs));
        // Ticks go on while the box is open.
        TForm1* open = nullptr;
        // The box opens inside endTitle, after open has been set, so the pointer is valid when the
        // callback runs. The nested ticks reach Timer1Timer while the offer is still unanswered
        // and must not raise a second one.
        s.fs.dialogs.onConfirm = [&](const QString&) {
            for (int k = 0; k < 3; ++k) {
                s.fs.clock.now += 500;
                open->Timer1Timer();
            }
        };
        s.fs.dialogs.answer = yes;
        s.form = std::make_unique<TForm1>(s.fs.services, s.fs.playerFolder);
        open = s.form.get();
        endTitle(s.fs, *s.form);
        // Two more seconds of ticks after the answer: the offer must not return, neither on the
        // title screen nor in the restored game.
        for (int k = 0; k < 4; ++k) {
            s.fs.clock.now += 500;
            s.form->Timer1Timer();
        }
        EXPECT_EQ(s.fs.dialogs.questions, QStringList{Offer});
        EXPECT_TRUE(s.form->Play->GameLoaded);
        EXPECT_EQ(s.form->Play->Title, !yes);
        if (!yes) s.expectTitleGoesOn();
        // Restoring reads the two files without rewriting them, even after a Yes, so the saved
        // game stays on disk until something saves over it.
        EXPECT_EQ(readBytes(recordPath(s.fs)), record);
        EXPECT_EQ(readBytes(iniPath(s.fs)), settings);
    }
}

TEST(Resuming, ARecordThatCannotBeRestoredIsNotOffered) {
    struct Case {
        const char* name;
        std::function<void(TDataRec&)> damage;
        bool offered;
        // Applied to the encoded bytes, while damage changes fields before the encoding; 0 leaves
        // an empty file.
        int cut = -1; // bytes kept of the file; -1 keeps all
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The base record is accepted as it stands, and a damaged case breaks a rule on top of it.
    // Slots 0 and 1 are taken, so slot 2 is the first free one and serves for the bad firefly
    // numbers; with seven fireflies the valid ones are 0 to 6, and -1 marks an empty slot.
    const Case cases[] = {
        {"the record as saved", [](TDataRec&) {}, true},
        {"a stale row flag of a firefly beyond the reading",
         [](TDataRec& r) { r.IsHotaruOnKaitoran[20] = true; }, true},
        {"an empty file", [](TDataRec&) {}, false, 0},
        {"a file cut short", [](TDataRec&) {}, false, 1000},
        {"question number 0", [](TDataRec& r) { r.MondaiNo = 0; }, false},
        {"a negative question number", [](TDataRec& r) { r.MondaiNo = -3; }, false},
        {"41 letters", [](TDataRec& r) { r.ShutudaiMojiCount = 41; }, false},
        {"a slot naming firefly 40", [](TDataRec& r) { r.HotaruNoOnKaitoran[2] = 40; }, false},
        {"a slot naming a firefly beyond the reading", [](TDataRec& r) { r.HotaruNoOnKaitoran[2] = 8; },
         false},
        {"a slot holding -2", [](TDataRec& r) { r.HotaruNoOnKaitoran[2] = -2; }, false},
        {"the same firefly in two slots", [](TDataRec& r) { r.HotaruNoOnKaitoran[2] = 0; }, false},
        {"a gap in the slots",
         [](TDataRec& r) {
             // Firefly 1 moves from slot 1 to slot 2 and keeps its row flag, so the hole between
             // the two is the one thing wrong.
             r.HotaruNoOnKaitoran[1] = -1;
             r.HotaruNoOnKaitoran[2] = 1;
         },
         false},
        {"a row flag without a slot", [](TDataRec& r) { r.IsHotaruOnKaitoran[3] = true; }, false},
        {"a slot without its row flag", [](TDataRec& r) { r.IsHotaruOnKaitoran[1] = false; }, false},
        {"a negative correct count", [](TDataRec& r) { r.SeikaiCount = -1; }, false},
        {"a negative wrong count", [](TDataRec& r) { r.FuseikaiCount = -1; }, false},
        {"eleven hints used", [](TDataRec& r) { r.UseHintCount = 11; }, false},
        {"a negative hint count", [](TDataRec& r) { r.UseHintCount = -1; }, false},
        {"a position that is not a number", [&](TDataRec& r) { r.HotaruX[5] = nan; }, false},
        {"an infinite old position", [&](TDataRec& r) { r.HotaruOldPosY[39] = inf; }, false},
        {"an asked count that disagrees with the flags", [](TDataRec& r) { r.ShutudaiCount = 2; }, false},
        // The counters have four digits and no game comes near them.
        {"a score of 9999", [](TDataRec& r) { r.Score = 9999; }, true},
        {"a score above 9999", [](TDataRec& r) { r.Score = 10000; }, false},
        {"a huge score", [](TDataRec& r) { r.Score = 2147483647; }, false},
        {"a negative high score", [](TDataRec& r) { r.HighScore = -5; }, false},
        {"a high score above 9999", [](TDataRec& r) { r.HighScore = 10000; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resume s;
        TDataRec r = oniRecord();
        c.damage(r);
        QByteArray bytes = DataRecCodec::encode(r);
        if (c.cut >= 0) bytes.truncate(c.cut);
        writeBytes(recordPath(s.fs), bytes);
        writeBytes(iniPath(s.fs), iniBytes(QStringLiteral("おに")));
        s.start(true);
        // A record that was refused must not be offered on a later tick either.
        for (int k = 0; k < 2; ++k) {
            s.fs.clock.now += 500;
            s.form->Timer1Timer();
        }
        EXPECT_EQ(s.fs.dialogs.questions, c.offered ? QStringList{Offer} : QStringList{});
        // High score and sound are taken at start-up whatever the rest of the record holds, as far
        // as play can produce that high score.
        const int32_t saved = DataRecCodec::decode(bytes).HighScore;
        // The expectation is decoded from the bytes written, so a cut file is judged by what is
        // left of it. With -5 or 10000 in the record the window keeps 2000.
        EXPECT_EQ(s.form->Play->Game.HighScore, saved >= 0 && saved <= 9999 ? saved : 2000);
        EXPECT_EQ(s.form->CheckBoxSound->isChecked(), DataRecCodec::decode(bytes).IsSound);
        if (c.offered) {
            EXPECT_FALSE(s.form->Play->Title);
            EXPECT_EQ(s.form->Play->Round.KaitoranText, QStringLiteral("おに"));
        } else {
            // A refused record leaves GameLoaded false, unlike a No to the offer, which sets it.
            EXPECT_FALSE(s.form->Play->GameLoaded);
            s.expectTitleGoesOn();
        }
    }
}

TEST(Resuming, ASettingsFileThatCannotBeRestoredAbandonsTheRestoreWithNothingChanged) {
    struct Case {
        const char* name;
        TDataRec record;
        std::function<void(const FakeServices&)> writeSettings;
    };
    TDataRec additional = freshRecord(171, 40);
    // Flag and count are cleared together, because a count that disagrees with the flags would
    // keep the offer from being made, and the settings file would not come into play.
    additional.ShutudaiSumi[1] = false;
    additional.ShutudaiCount = 0;
    // One letter more than the forty fireflies can carry.
    const QString fortyOne(41, u'あ');
    // Eight fireflies are valid in themselves, so the record is offered; the mismatch with the
    // seven letters of question 1 shows once the reading is known.
    TDataRec moreFireflies = oniRecord();
    moreFireflies.ShutudaiMojiCount = 8;
    // The first case puts a directory at the settings path, so that something is there which
    // cannot be read as a file. In the last one the number 2147483647 passes the check of the
    // record and has to fail afterwards, with the catalogue unchanged.
    const Case cases[] = {
        {"a settings file that cannot be read", oniRecord(),
         [](const FakeServices& fs) { QDir().mkpath(iniPath(fs)); }},
        {"a reading of 41 letters", additional,
         [&](const FakeServices& fs) {
             writeBytes(iniPath(fs), iniBytes({}, fortyOne, QStringLiteral("長い")));
         }},
        {"more letters than the row holds", oniRecord(),
         [](const FakeServices& fs) { writeBytes(iniPath(fs), iniBytes(QStringLiteral("おにに"))); }},
        {"fewer letters than the row holds", oniRecord(),
         [](const FakeServices& fs) { writeBytes(iniPath(fs), iniBytes(QStringLiteral("お"))); }},
        // The record of one save beside the settings file of another: the letters in the row
        // are not those the saved fireflies carry.
        {"letters other than the row's fireflies carry", oniRecord(),
         [](const FakeServices& fs) { writeBytes(iniPath(fs), iniBytes(QStringLiteral("かな"))); }},
        // One firefly per letter: a count other than the reading's would show fireflies without
        // a letter, or letters on no firefly.
        {"more fireflies than the built-in reading has letters", moreFireflies,
         [](const FakeServices& fs) { writeBytes(iniPath(fs), iniBytes(QStringLiteral("おに"))); }},
        {"six fireflies for an additional reading of two letters", freshRecord(171, 6),
         [](const FakeServices& fs) {
             writeBytes(iniPath(fs), iniBytes({}, QStringLiteral("ねこ"), QStringLiteral("猫")));
         }},
        {"the largest question number beside a built-in question's settings", freshRecord(2147483647, 6),
         [](const FakeServices& fs) { writeBytes(iniPath(fs), iniBytes({})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resume s;
        writeBytes(recordPath(s.fs), DataRecCodec::encode(c.record));
        c.writeSettings(s.fs);
        const QByteArray record = readBytes(recordPath(s.fs));
        const QByteArray settings = readBytes(iniPath(s.fs));
        s.start(true);
        EXPECT_EQ(s.fs.dialogs.questions, QStringList{Offer});
        // GameLoaded is set although nothing was restored, and the tick below must not ask again.
        EXPECT_TRUE(s.form->Play->GameLoaded);
        s.expectTitleGoesOn();
        s.fs.clock.now += 500;
        s.form->Timer1Timer();
        EXPECT_EQ(s.fs.dialogs.questions.size(), 1);
        EXPECT_EQ(readBytes(recordPath(s.fs)), record);
        EXPECT_EQ(readBytes(iniPath(s.fs)), settings);
        // A new game starts as after any title screen.
        s.form->BtnShutudaiClick();
        EXPECT_TRUE(s.form->Play->Round.Kaitochu);
        EXPECT_GE(s.form->Play->Round.MondaiNo, 1);
    }
}

TEST(Resuming, WithoutASettingsFileTheTitleWordAndAnEmptyRowAreTaken) {
    struct Case {
        int mondaiNo;
        QString yomi;
    };
    // Both readings have seven letters, matching the seven fireflies of the records. For 171 the
    // title word takes the place of the player's question that no file names.
    const Case cases[] = {{1, Oni}, {171, QStringLiteral("ひらりもじたま")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mondaiNo);
        Resume s;
        writeBytes(recordPath(s.fs), DataRecCodec::encode(freshRecord(c.mondaiNo, 7)));
        s.start();
        TForm1& b = *s.form;
        ASSERT_FALSE(b.Play->Title);
        EXPECT_EQ(b.Play->Round.ShutudaiBun, c.yomi);
        EXPECT_TRUE(b.Play->Round.KaitoranText.isEmpty());
        EXPECT_EQ(b.Catalogue.MondaiSeikai(b.Play->Round.MondaiNo), c.mondaiNo > BuiltinProverbCount
                                                                  ? QStringLiteral("ひらり文字玉")
                                                                  : QStringLiteral("鬼に金棒"));
        // The title word is appended to the catalogue as question 171, so the count becomes 1
        // although there is no question file.
        EXPECT_EQ(b.Catalogue.TuikaJukugos, c.mondaiNo > BuiltinProverbCount ? 1 : 0);
        EXPECT_FALSE(QFileInfo::exists(iniPath(s.fs))); // reading never creates it
    }
}

TEST(Resuming, AnAdditionalQuestionTakesTheNumberOfItsReadingInTheNewOrder) {
    Resume s;
    const std::pair<QString, QString> neko{QStringLiteral("猫に小判"), QStringLiteral("ねこにこばん")};
    const std::pair<QString, QString> hana{QStringLiteral("花より団子"), QStringLiteral("はなよりだんご")};
    writeBytes(tuikaPath(s.fs), tuikaBytes({neko, hana}));
    {
        TForm1 a(s.fs.services, s.fs.playerFolder);
        pose(s.fs, a, 172);
        ASSERT_EQ(a.Play->Round.ShutudaiBun, hana.second);
        click(a, 0);
        EXPECT_TRUE(a.close());
    }
    // Rewritten in the opposite order between the runs, so hana moves from 172 to 171. Going by
    // the stored number 172 would bring back neko.
    writeBytes(tuikaPath(s.fs), tuikaBytes({hana, neko}));
    s.start();
    TForm1& b = *s.form;
    EXPECT_EQ(b.Play->Round.MondaiNo, 171);
    EXPECT_EQ(b.Play->Round.ShutudaiBun, hana.second);
    EXPECT_EQ(b.Catalogue.MondaiSeikai(b.Play->Round.MondaiNo), hana.first);
    EXPECT_EQ(b.Catalogue.TuikaJukugos, 2);
    // The asked mark follows the question to its new index, 171 - 171 = 0; neko at index 1 counts
    // as not yet asked.
    EXPECT_EQ(b.Play->Game.TuikaShutudaiSumi, (QList<bool>{true, false}));
    EXPECT_EQ(b.Play->Game.TuikaShutudaiCount, 1);
    // The 171 built-in slots and the two questions of the player's; nothing was appended, because
    // the reading was found.
    EXPECT_EQ(b.Catalogue.SpeakMoji.size(), 173);
    EXPECT_EQ(b.Play->Round.KaitoranText, QStringLiteral("は"));
}

TEST(Resuming, AnAdditionalQuestionNoLongerLoadedIsAppendedAndSpoken) {
    const std::pair<QString, QString> neko{QStringLiteral("猫に小判"), QStringLiteral("ねこにこばん")};
    const std::pair<QString, QString> hana{QStringLiteral("花より団子"), QStringLiteral("はなよりだんご")};
    const std::pair<QString, QString> iso{QStringLiteral("急がば回れ"), QStringLiteral("いそがばまわれ")};
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> nextRun; // empty: no question file at all
    };
    const Case cases[] = {
        {"other questions now", {iso}},
        {"no question file now", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resume s;
        writeBytes(tuikaPath(s.fs), tuikaBytes({neko, hana}));
        {
            // Kept in its own block, so that the first window is closed and destroyed before the
            // question file changes.
            TForm1 a(s.fs.services, s.fs.playerFolder);
            pose(s.fs, a, 172);
            click(a, 0);
            EXPECT_TRUE(a.close());
        }
        if (c.nextRun.isEmpty()) {
            QFile::remove(tuikaPath(s.fs));
        } else {
            writeBytes(tuikaPath(s.fs), tuikaBytes(c.nextRun));
        }
        s.start();
        TForm1& b = *s.form;
        // The number of questions the second run loads by itself. The appended one comes behind
        // them: beside iso it becomes 172, with no file 171.
        const int before = static_cast<int>(c.nextRun.size());
        EXPECT_EQ(b.Catalogue.TuikaJukugos, before + 1);
        EXPECT_EQ(b.Play->Round.MondaiNo, QuestionCatalogue::FirstTuikaNo + before);
        EXPECT_EQ(b.Catalogue.TuikaYomi.last(), hana.second);
        EXPECT_EQ(b.Catalogue.TuikaJukugo.last(), hana.first); // from the settings file
        EXPECT_EQ(b.Play->Game.TuikaShutudaiSumi.size(), before + 1);
        EXPECT_TRUE(b.Play->Game.TuikaShutudaiSumi.last());
        EXPECT_EQ(b.Play->Game.TuikaShutudaiCount, 1);
        // The 171 built-in slots, the questions loaded from the file and the appended one.
        ASSERT_EQ(b.Catalogue.SpeakMoji.size(), 172 + before);
        EXPECT_EQ(b.Catalogue.SpeakMoji.last(), Cp932::encode(hana.second));
        EXPECT_EQ(b.Play->Round.ShutudaiBun, hana.second);
        EXPECT_EQ(b.Play->Round.KaitoranText, QStringLiteral("は"));

        // Firefly 0 is in the row already, so the clicks begin at 1.
        for (int i = 1; i < b.Play->Round.ShutudaiMojiCount; ++i)
            click(b, i);
        EXPECT_EQ(b.Play->Game.SeikaiCount, 1);
        EXPECT_EQ(b.LblSeikaiBun->text(), hana.first);
        // Completing the answer speaks the reading, which shows that the entry appended to
        // SpeakMoji is the one in use: an index off by one would speak something else or nothing.
        ASSERT_FALSE(s.fs.speech.spoken.empty());
        EXPECT_EQ(s.fs.speech.spoken.back(), Cp932::encode(hana.second));
    }
}

TEST(Resuming, AStageBackgroundWaitsForTheNextQuestionWhenItsFirstAnswerWasTheLastOneGiven) {
    struct Case {
        int before; // correct answers before the question answered in the first run
        const char* stagePicture;
        bool zone;
    };
    // The question answered in the first run is the tenth or the twentieth right one, the counts
    // at which a new stage begins.
    const Case cases[] = {{9, "Haikei1.jpg", false}, {19, "Haikei2.jpg", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + 1);
        Resume s;
        {
            TForm1 a(s.fs.services, s.fs.playerFolder);
            a.Play->Game.SeikaiCount = c.before;
            pose(s.fs, a, 4);
            for (int i = 0; i < a.Play->Round.ShutudaiMojiCount; ++i)
                click(a, i);
            ASSERT_EQ(a.Play->Game.SeikaiCount, c.before + 1);
            EXPECT_TRUE(a.close());
        }
        s.start();
        TForm1& b = *s.form;
        EXPECT_EQ(b.Play->Round.KaitoranText, b.Play->Round.ShutudaiBun);
        // A count of 10 or 20 already belongs to the next stage, but while the full row is on
        // screen the change is put off until a question is posed. At 20 it is the designed picture
        // that shows meanwhile, not Haikei1.jpg.
        EXPECT_EQ(b.View->backgroundPicture(), designedBackground());
        EXPECT_FALSE(b.RectClickZone->isVisible());
        EXPECT_TRUE(b.LblMsg->isVisible()); // the row is full
        EXPECT_EQ(b.LblMsg->text(), StartMessage);

        b.BtnShutudaiClick();
        EXPECT_EQ(b.View->backgroundPicture(), QImage(b.PicturePath(QString::fromLatin1(c.stagePicture))));
        // The click zone belongs to the stage that begins at 20, so it appears together with
        // Haikei2.jpg.
        EXPECT_EQ(b.RectClickZone->isVisible(), c.zone);
    }
}

TEST(Resuming, TheStageBackgroundFollowsTheCorrectCount) {
    struct Case {
        int seikai;
        bool justAnswered;
        const char* picture; // nullptr: the designed background
        bool zone;
    };
    // The picture changes at 10 and 20. The rows just answered use 9, 15 and 21, because exactly
    // at 10 or 20 the change would wait for the next question.
    const Case cases[] = {
        {9, false, nullptr, false},        {9, true, nullptr, false},
        {10, false, "Haikei1.jpg", false}, {15, true, "Haikei1.jpg", false},
        {19, false, "Haikei1.jpg", false}, {20, false, "Haikei2.jpg", true},
        {21, true, "Haikei2.jpg", true},   {29, false, "Haikei2.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seikai << (c.justAnswered ? " just answered" : ""));
        Resume s;
        TDataRec r = freshRecord(1, 7);
        r.SeikaiCount = c.seikai;
        QString row = QStringLiteral("おに");
        // An answered question has its seven letters in the row and no countdown. The row text
        // changes along with the slots, because a text that does not match them makes the restore
        // fail.
        if (c.justAnswered) {
            putInRow(r, {0, 1, 2, 3, 4, 5, 6});
            r.Kaitochu = false;
            row = Oni;
        } else {
            putInRow(r, {0, 1});
        }
        saveFiles(s.fs, r, iniBytes(row));
        s.start();
        TForm1& b = *s.form;
        ASSERT_FALSE(b.Play->Title);
        const QImage want =
            c.picture ? QImage(b.PicturePath(QString::fromLatin1(c.picture))) : designedBackground();
        EXPECT_EQ(b.View->backgroundPicture(), want);
        EXPECT_EQ(b.RectClickZone->isVisible(), c.zone);
    }
}

TEST(Resuming, TheClockRunsDownFromTheTimeLeftAtTheSave) {
    struct Case {
        uint32_t at;      // the clock when the offer is answered
        uint32_t boxOpen; // how long the player took to answer it
    };
    // 0xFFFFF000 lies 4096 ms before the wrap, so in the third case the ticks at 345 and 346 come
    // before it and the one at 12344 after it.
    const Case cases[] = {
        {1000, 0},        // the start time lies before the clock's zero
        {0x80000000u, 0}, //
        {0xFFFFF000u, 0}, // the countdown runs across the clock's wrap
        {50000, 5000},    // the box was open for five seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " + " << c.boxOpen);
        Resume s;
        TDataRec r = oniRecord();
        r.TimeCount = 12345;
        saveFiles(s.fs, r, iniBytes(QStringLiteral("おに")));
        // The title period takes 7000 ms, so the offer comes up when the clock reads c.at. For
        // 1000 the subtraction wraps below zero, and the unsigned additions bring it back.
        s.fs.clock.now = c.at - 7000;
        // The clock moves while the box is open. The start time therefore has to be taken after
        // the answer, or the five seconds would be charged to the player.
        s.fs.dialogs.onConfirm = [&](const QString&) { s.fs.clock.now += c.boxOpen; };
        s.start();
        TForm1& b = *s.form;
        const uint32_t t = c.at + c.boxOpen;
        // Of the 35000 ms allowed for this question 22655 were used before the save. With the
        // clock at 1000 the start time becomes -21655, which works because the elapsed time is a
        // difference modulo 2^32.
        EXPECT_EQ(b.Play->Round.KaitoStartTime, static_cast<int32_t>(t - (35000 - 12345)));
        EXPECT_EQ(b.Play->Round.TimeCount, 12345);
        EXPECT_EQ(b.LblTimeCount->text(), QStringLiteral("0012"));

        struct Tick {
            uint32_t after;
            int32_t left;
            const char* shown;
        };
        // The label rounds down, so 12000 ms shows 0012 and one millisecond later 0011. With 1 ms
        // left it shows 0000 while the question is still being answered.
        for (const Tick& k : {Tick{345, 12000, "0012"}, Tick{346, 11999, "0011"}, Tick{12344, 1, "0000"}}) {
            s.fs.clock.now = t + k.after;
            b.Timer1Timer();
            EXPECT_EQ(b.Play->Round.TimeCount, k.left) << k.after;
            EXPECT_EQ(b.LblTimeCount->text(), QString::fromLatin1(k.shown)) << k.after;
        }
        EXPECT_TRUE(b.Play->Round.Kaitochu);
        // Exactly at zero the question is over and counts as a wrong answer.
        s.fs.clock.now = t + 12345;
        b.Timer1Timer();
        EXPECT_FALSE(b.Play->Round.Kaitochu);
        EXPECT_EQ(b.Play->Round.TimeCount, 0);
        EXPECT_EQ(b.Play->Game.FuseikaiCount, 1);
    }
}

TEST(Resuming, TheHintButtonFollowsTheLettersEnteredAndTheHintsLeft) {
    struct Case {
        QList<int> row;
        int used;
        bool enabled;
        const char* label;
    };
    // The button is off once three letters are in the row or the ten hints are used up. The label
    // shows 10 minus the hints used, so 9 used gives 0001 and the button stays on for the last
    // one.
    const Case cases[] = {
        {{0, 1}, 3, true, "HINT:0007"}, {{0, 1, 2}, 3, false, "HINT:0007"}, {{}, 10, false, "HINT:0000"},
        {{0, 1}, 9, true, "HINT:0001"}, {{}, 0, true, "HINT:0010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row.size() << " letters, " << c.used << " hints");
        Resume s;
        TDataRec r = freshRecord(1, 7);
        putInRow(r, c.row);
        r.UseHintCount = c.used;
        // The row text is built from the same firefly numbers as the slots, so that the two files
        // agree and the restore goes through.
        saveFiles(s.fs, r, iniBytes(rowText(Oni, c.row)));
        s.start();
        ASSERT_FALSE(s.form->Play->Title);
        EXPECT_EQ(s.form->BtnHint->isEnabled(), c.enabled);
        EXPECT_EQ(s.form->LblHintCount->text(), QString::fromLatin1(c.label));
    }
}

TEST(Resuming, AQuestionThatWasOverComesBackWithTheStartMessage) {
    struct Case {
        const char* name;
        QList<int> row;
        int32_t timeCount;
        bool kaitochu;
        bool message;
    };
    // The two ended questions differ in their rows, two letters when the time ran out and seven
    // when answered. The message is expected for both, since neither is being answered any more.
    const Case cases[] = {
        {"timed out", {0, 1}, 0, false, true},
        {"answered", {0, 1, 2, 3, 4, 5, 6}, 4000, false, true},
        {"still being answered", {0, 1}, 4000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resume s;
        TDataRec r = freshRecord(1, 7);
        putInRow(r, c.row);
        r.TimeCount = c.timeCount;
        r.Kaitochu = c.kaitochu;
        r.FuseikaiCount = 2;
        saveFiles(s.fs, r, iniBytes(rowText(Oni, c.row)));
        s.start();
        TForm1& b = *s.form;
        ASSERT_FALSE(b.Play->Title);
        EXPECT_EQ(b.LblMsg->isVisible(), c.message);
        if (c.message) {
            EXPECT_EQ(b.LblMsg->text(), StartMessage);
        }
        EXPECT_EQ(b.Play->Round.Kaitochu, c.kaitochu);
        EXPECT_EQ(b.BtnTuikaMondai->isEnabled(), !c.kaitochu);
        EXPECT_EQ(b.LblTimeCount->text(), c.timeCount == 0 ? QStringLiteral("0000") : QStringLiteral("0004"));
        // Nothing runs down any more, and no wrong answer is added.
        s.fs.clock.now += 60000;
        b.Timer1Timer();
        // The question still being answered runs out within the 60000 ms and adds the third wrong
        // answer; the ended ones keep their two.
        EXPECT_EQ(b.Play->Game.FuseikaiCount, c.kaitochu ? 3 : 2);
    }
}

TEST(Resuming, FirefliesInTheRowKeepTheirPlacesAndTheOthersPulseOrFly) {
    const QString Hyoutan = QStringLiteral("ひょうたんからこま"); // question 20
    const QList<int> row{0, 3};
    // A firefly in the row is this wide and twice as high, instead of the 50 by 100 of a free one
    // that only pulses.
    const float w = static_cast<float>(TForm1::ClientWidth) / 22.0f;
    for (int seikai : {5, 15}) {
        SCOPED_TRACE(seikai);
        const bool flying = seikai >= 10;
        Resume s;
        TDataRec r = freshRecord(20, 9);
        putInRow(r, row);
        r.SeikaiCount = seikai;
        r.HotaruX[1] = 0; // saved at the edge after the limit
        saveFiles(s.fs, r, iniBytes(rowText(Hyoutan, row)));
        s.fs.dialogs.answer = true;
        s.form = std::make_unique<TForm1>(s.fs.services, s.fs.playerFolder);
        TForm1& b = *s.form;
        // Numbers drawn while the window was built are left out; those drawn from here on are
        // compared in full.
        const size_t drawsBefore = s.fs.random.asked.size();
        // The first free firefly, 1, flies downwards to x 100 for 10 s.
        s.fs.random.script = {0, 100, 3};
        endTitle(s.fs, b);
        ASSERT_FALSE(b.Play->Title);
        const std::vector<int> draws(s.fs.random.asked.begin() + static_cast<long>(drawsBefore),
                                     s.fs.random.asked.end());
        std::vector<int> wantDraws;
        for (int i = 0; i < 9; ++i) {
            // A flying firefly draws three numbers: a side out of 2, a place along that side and a
            // duration out of 4. Even fireflies head for x 0 or 705 at a y below 325, odd ones for
            // y 0 or 325 at an x below 705.
            if (flying && !row.contains(i)) wantDraws.insert(wantDraws.end(), {2, i % 2 == 0 ? 325 : 705, 4});
        }
        EXPECT_EQ(draws, wantDraws);

        for (int i = 0; i < 40; ++i) {
            SCOPED_TRACE(i);
            RectangleControl* h = b.Hotarus[i].RectHotaru;
            EXPECT_EQ(h->isVisible(), i < 9);
            if (i >= 9) continue;
            EXPECT_EQ(h->positionX(), r.HotaruX[i]);
            EXPECT_EQ(h->positionY(), r.HotaruY[i]);
            EXPECT_EQ(b.Hotarus[i].TextMoji->text(), Hyoutan.mid(i, 1));
            // Firefly 1 is the one whose x was set to 0 above, and it alone is expected in the
            // other colour.
            EXPECT_EQ(b.Hotarus[i].TextMoji->color(), QColor::fromRgba(i == 1 ? 0xFF4B0082 : 0xFFFF1493));
            if (row.contains(i)) {
                EXPECT_FLOAT_EQ(h->width(), w);
                EXPECT_FLOAT_EQ(h->height(), 2 * w);
                EXPECT_EQ(h->opacityValue(), 1.0f);
                // A firefly in the row has to stand still: an animation left running would carry
                // it off its place or change its size or light.
                for (FloatAnimation* a : {b.Hotarus[i].FloatAniLight, b.Hotarus[i].FloatAniWidth, b.Hotarus[i].FloatAniHeight,
                                          b.Hotarus[i].FloatAniX, b.Hotarus[i].FloatAniY})
                    EXPECT_FALSE(a->isRunning());
                continue;
            }
            EXPECT_TRUE(b.Hotarus[i].FloatAniLight->isRunning());
            EXPECT_EQ(b.Hotarus[i].FloatAniWidth->isRunning(), flying);
            EXPECT_EQ(b.Hotarus[i].FloatAniHeight->isRunning(), flying);
            EXPECT_EQ(b.Hotarus[i].FloatAniX->isRunning(), flying);
            EXPECT_EQ(b.Hotarus[i].FloatAniY->isRunning(), flying);
            // Below ten correct answers just the light pulses, so the size stays fixed. In flight
            // the width and height are animated as well, and no exact size is expected.
            if (!flying) {
                EXPECT_EQ(h->width(), 50.0f);
                EXPECT_EQ(h->height(), 100.0f);
                continue;
            }
            const float xStop = b.Hotarus[i].FloatAniX->stopValue(), yStop = b.Hotarus[i].FloatAniY->stopValue();
            if (i % 2 == 0) {
                EXPECT_TRUE(xStop == 0 || xStop == 705) << xStop;
                EXPECT_TRUE(yStop >= 0 && yStop < 325) << yStop;
            } else {
                EXPECT_TRUE(yStop == 0 || yStop == 325) << yStop;
                EXPECT_TRUE(xStop >= 0 && xStop < 705) << xStop;
            }
            // Both directions share one duration, so the firefly reaches its x and its y at the
            // same moment. The third draw, 0 to 3, is added to 7 seconds.
            EXPECT_EQ(b.Hotarus[i].FloatAniX->duration(), b.Hotarus[i].FloatAniY->duration());
            EXPECT_GE(b.Hotarus[i].FloatAniX->duration(), 7.0f);
            EXPECT_LE(b.Hotarus[i].FloatAniX->duration(), 10.0f);
        }
        if (flying) {
            // The scripted draws 0, 100 and 3 come out as the side at y 325, the place x 100 and 7
            // + 3 seconds.
            EXPECT_EQ(b.Hotarus[1].FloatAniY->stopValue(), 325.0f);
            EXPECT_EQ(b.Hotarus[1].FloatAniX->stopValue(), 100.0f);
            EXPECT_EQ(b.Hotarus[1].FloatAniX->duration(), 10.0f);
        }
    }
}

// A cycle may be complete at the save, or become complete when the restored additional
// question is marked: the next question must still find one not yet asked.
TEST(Resuming, ARestoredCycleWithEveryQuestionAskedStartsANewOne) {
    const std::pair<QString, QString> neko{QStringLiteral("猫に小判"), QStringLiteral("ねこにこばん")};
    struct Case {
        const char* name;
        int mondaiNo;
        QList<std::pair<QString, QString>> questions; // the player's questions at the restore
    };
    // In the first case 170 of 170 questions are asked already at the save. In the other two neko
    // is the last one, and marking it makes 171 of 171, whether it was found in the player's file
    // or appended.
    const Case cases[] = {
        {"every built-in question asked and no other", 7, {}},
        {"the restored additional question was the last one not asked", 171, {neko}},
        {"the appended additional question completes the cycle", 171, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resume s;
        // One firefly per letter: "いぬもあるけばぼうにあたる" or "ねこにこばん".
        TDataRec r = freshRecord(c.mondaiNo, c.mondaiNo > BuiltinProverbCount ? 6 : 13);
        // The flags are set together with the count below, since a record whose count disagrees
        // with its flags is not offered.
        for (int k = 1; k <= BuiltinProverbCount; ++k)
            r.ShutudaiSumi[k] = true;
        r.ShutudaiCount = BuiltinProverbCount;
        if (!c.questions.isEmpty()) writeBytes(tuikaPath(s.fs), tuikaBytes(c.questions));
        saveFiles(s.fs, r, c.mondaiNo > BuiltinProverbCount ? iniBytes({}, neko.second, neko.first) : iniBytes({}));
        s.start();
        TForm1& b = *s.form;
        ASSERT_FALSE(b.Play->Title);
        // The rule that the restore has to keep: fewer questions asked than there are, or the
        // search for the next one would have nothing to find.
        ASSERT_LT(b.Play->Game.ShutudaiCount + b.Play->Game.TuikaShutudaiCount,
                  BuiltinProverbCount + b.Catalogue.TuikaJukugos)
            << "no question is left to pose";
        // The mark of the restored question itself goes too, so it can come up again in the new
        // cycle.
        EXPECT_EQ(b.Play->Game.ShutudaiCount, 0);
        EXPECT_EQ(b.Play->Game.TuikaShutudaiCount, 0);
        EXPECT_FALSE(b.Play->Game.TuikaShutudaiSumi.contains(true));
        for (int k = 1; k <= BuiltinProverbCount; ++k)
            EXPECT_FALSE(b.Play->Game.ShutudaiSumi[k]) << k;

        b.BtnShutudaiClick();
        EXPECT_TRUE(b.Play->Round.Kaitochu);
        EXPECT_EQ(b.Play->Game.ShutudaiCount + b.Play->Game.TuikaShutudaiCount, 1);
    }
}

// The settings file trims the blanks at the ends of a value: an English saying whose row begins
// or ends with a space must still come back whole.
TEST(Resuming, BlanksAtTheEndsOfTheRowComeBackFromItsFireflies) {
    const QString Die = QStringLiteral("The die is cast."); // question 167
    struct Case {
        QList<int> clicks;
        const char* row;
    };
    // Fireflies 3 and 7 both carry a blank. In the settings file "The " loses its last letter and
    // the row of two blanks becomes empty, so the text has to be put together again from the slots
    // and the letters of the fireflies they name.
    const Case cases[] = {
        {{0, 1, 2, 3}, "The "},
        {{3, 0}, " T"},
        {{3, 7}, "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Resume s;
        {
            TForm1 a(s.fs.services, s.fs.playerFolder);
            pose(s.fs, a, 167);
            for (int f : c.clicks)
                click(a, f);
            ASSERT_EQ(a.Play->Round.KaitoranText, QString::fromLatin1(c.row));
            EXPECT_TRUE(a.close());
        }
        s.start();
        TForm1& b = *s.form;
        ASSERT_FALSE(b.Play->Title);
        EXPECT_EQ(b.Play->Round.KaitoranText, QString::fromLatin1(c.row));
        // The row goes on: taking the last letter back and finishing the answer in order.
        while (!b.Play->Round.KaitoranText.isEmpty())
            b.BtnUndoClick();
        // Firefly i carries letter i of the saying, so clicking in number order spells it. This
        // needs the undo to have freed the fireflies that came back in the row.
        for (int i = 0; i < Die.size(); ++i)
            click(b, i);
        EXPECT_EQ(b.Play->Game.SeikaiCount, 1);
    }
}
