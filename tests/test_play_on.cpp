// A game brought to a state of interest through the real handlers, closed (saved), restored by a
// second window and played on. What the files hold, what the labels show, the cycle of asked
// questions and the history's games are written out as one transcript per state, so that any
// change in what the window or the rules do shows as a difference in a readable text.
#include "app/form1.h"
#include "fakes.h"
#include "game_fixture.h"
#include "history/answer_recorder.h"
#include "history/history_store.h"
#include "platform/float_animation.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"
#include "save/data_rec.h"
#include "save_helpers.h"

#include <QCryptographicHash>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using namespace SaveHelpers;

namespace {

// The draw function stored in the services captures this, so a Player must not be copied or moved.
// A second one over the same services puts its own function in place of the first one's.
struct Player {
    FakeServices& fs;
    std::unique_ptr<TForm1> form;
    // Read at the moment of a draw, so it has to be set before the question is posed; changing it
    // later does not touch a bonus already given.
    bool bonusWanted = false;

    explicit Player(FakeServices& services) : fs(services) {
        // Seeded draws, the bonus draw only when asked for. Places stay within the click zone's
        // span so that stage 3 can be played by clicks at the zone's centre.
        fs.random.fallback = [this, engine = std::mt19937(77)](int n) mutable {
            // Both ends are included. The engine is held by value in a mutable closure, so its
            // state runs on from draw to draw, and a new Player starts again from the same seed.
            auto draw = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(engine); };
            // The bonus draw is made from 20 with three wrong answers and from 10 with four, and 0
            // is the draw that wins. Any other draw from these two ranges would get the same fixed
            // answer.
            if (n == 20 || n == 10) return bonusWanted ? 0 : 1;
            if (n == 705) return draw(152, 559);
            if (n == 325) return draw(104, 317);
            return n <= 0 ? 0 : draw(0, n - 1);
        };
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        endTitle(fs, *form);
    }
    TForm1& f() { return *form; }

    void pose(int n) { SaveHelpers::pose(fs, *form, n); }
    void take(int letters) {
        // The row's length is the position of the next letter, read afresh for each click, so a
        // half filled row is carried on where it stands. With たな taken the length is 2 and the
        // next click goes to the firefly of the third letter.
        for (int k = 0; k < letters; ++k) click(*form, FireflyFor(*form, static_cast<int>(form->Play->Round.KaitoranText.size())));
    }
    void right(int n) {
        pose(n);
        take(form->Play->Round.ShutudaiMojiCount);
    }
    // The last letter's firefly first: a reading whose ends differ is then answered wrong.
    void wrong(int n) {
        pose(n);
        const int count = form->Play->Round.ShutudaiMojiCount;
        click(*form, count - 1);
        // With たにんのそらに, seven letters, firefly 6 is clicked first and then 0 to 5, which gives
        // にたにんのそら.
        for (int k = 0; k < count - 1; ++k) click(*form, k);
    }
    void timeOut(int n) {
        pose(n);
        // One millisecond past the limit: question 5 has 7 letters and 35000, so the clock moves
        // by 35001. The timer's handler is then called by hand, and that one call settles the
        // question as out of time.
        fs.clock.now += form->Play->Round.KaitoLimitTime + 1;
        form->Timer1Timer();
    }
    // Runs the handler that saves, while the window itself lives on until the Player goes.
    // savedText reads the files, so it has to come after this.
    void close() {
        bool canClose = false;
        form->FormCloseQuery(canClose);
    }
};

// Twelve hex digits, 48 bits of the SHA-1, are enough to show that some byte of a file changed,
// also one that no printed field covers.
QString hashOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12));
}

// The saved game as its two files hold it.
QString savedText(const FakeServices& fs) {
    const TDataRec r = DataRecCodec::decode(readBytes(recordPath(fs)));
    QString asked;
    // Question numbers start at 1. The list covers the built-in questions, so one of the player's
    // own does not appear in it: after 2 and 171 it holds just 2.
    for (int k = 1; k <= BuiltinProverbCount; ++k)
        if (r.ShutudaiSumi[k]) asked += QString::number(k) + u',';
    // The arg calls fill the lowest placeholder left, so their order must follow the numbers. The
    // last four texts go in by one call, so a percent sign in the ini text is not taken for a
    // placeholder. The ini's line ends become bars to keep it on one line.
    return QStringLiteral("saved: no %1 letters %2 right %3 streak %4 wrong %5 score %6 high %7 bonus %8 hints %9 "
                          "usedHint %10 answering %11 time %12/%13 asked %14[%15]\nrecord %16 ini %17 [%18]\n")
        .arg(r.MondaiNo)
        .arg(r.ShutudaiMojiCount)
        .arg(r.SeikaiCount)
        .arg(r.RenzokuSeikaiCount)
        .arg(r.FuseikaiCount)
        .arg(r.Score)
        .arg(r.HighScore)
        .arg(r.Bonus)
        .arg(r.UseHintCount)
        .arg(r.IsUseHint)
        .arg(r.Kaitochu)
        .arg(r.TimeCount)
        .arg(r.KaitoLimitTime)
        .arg(r.ShutudaiCount)
        .arg(asked, hashOf(readBytes(recordPath(fs))), hashOf(readBytes(iniPath(fs))),
             Cp932::decode(readBytes(iniPath(fs))).replace(QStringLiteral("\r\n"), QStringLiteral("|")));
}

// What the window shows and holds of the game.
QString shownText(TForm1& form) {
    // One digit per question of the player's own: 10 after the first of two was asked, empty when
    // there are none.
    QString tuika;
    for (bool asked : std::as_const(form.Play->Game.TuikaShutudaiSumi))
        tuika += asked ? u'1' : u'0';
    // The first seven values are what the labels say, while the numbers after the row come from
    // the play's own state, so a label that lags behind shows up. Flags print as 0 or 1, and a
    // hidden message as a dash.
    return QStringLiteral("shown: %1 %2 %3 %4 %5 %6 %7 blink %8 zone %9 msg %10 row [%11] of [%12] no %13 "
                          "cycle %14+%15 tuika [%16]\n")
        .arg(form.LblSeikaiCount->text(), form.LblRenzokuSeikaiCount->text(), form.LblFuseikaiCount->text(),
             form.LblScore->text(), form.LblHighScore->text(), form.LblHintCount->text(),
             form.LblTimeCount->text())
        .arg(form.FloatAniFuseikaiCount->isRunning())
        .arg(form.RectClickZone->isVisible())
        .arg(form.LblMsg->isVisible() ? form.LblMsg->text() : QStringLiteral("-"), form.Play->Round.KaitoranText,
             form.Play->Round.ShutudaiBun)
        .arg(form.Play->Round.MondaiNo)
        .arg(form.Play->Game.ShutudaiCount)
        .arg(form.Play->Game.TuikaShutudaiCount)
        .arg(tuika);
}

// The history's answers of the game the recorder is in, and whether it is the one before.
QString historyText(TForm1& form, qint64 before) {
    const qint64 id = form.Recorder->gameId();
    QString text = QStringLiteral("history: game %1").arg(id == 0 ? QStringLiteral("none") : id == before ? QStringLiteral("same") : QStringLiteral("new"));
    if (id == 0) return text + u'\n';
    // An answer reads number:result/stage/hints. In the transcripts 0 is right, 1 wrong and 2 out
    // of time, so 5:2/s1/h0 is question 5 timed out in stage 1 without a hint. The player's own
    // questions have no built-in number and show 0.
    for (const AnswerEntry& a : form.History->gameAnswers(id))
        text += QStringLiteral(" %1:%2/s%3/h%4").arg(a.question.builtinNo).arg(static_cast<int>(a.result)).arg(a.stage).arg(a.hints);
    return text + u'\n';
}

struct PlayOnCase {
    const char* name;
    std::function<void(Player&)> reach;   // from the title to the state of interest
    std::function<void(Player&)> playOn;  // after the restore
    bool tuika = false;                   // the player has two questions of their own
    const char* transcript;
};

// Runs one case on fresh services, so nothing passes from case to case. The files are read after a
// close, and the second window opens on the same folder as the first.
QString playThrough(const PlayOnCase& c) {
    FakeServices fs;
    fs.folders.copyBuiltData();
    fs.clock.now = 500000;
    if (c.tuika)
        writeBytes(tuikaPath(fs), tuikaBytes({{QStringLiteral("石の上にも三年"), QStringLiteral("いしのうえにもさんねん")},
                                              {QStringLiteral("早起き"), QStringLiteral("はやおき")}}));
    QString t;
    qint64 firstGame = 0;
    {
        // The block destroys the first window before the second is built, so that what the second
        // knows comes from the files and not from a live object.
        Player p(fs);
        c.reach(p);
        t += shownText(p.f());
        firstGame = p.f().Recorder->gameId();
        p.close();
        t += savedText(fs);
    }
    // A minute, longer than the limit of any question left half answered in the table (the longest
    // is 55000). Were the time between the windows charged, these would come back as run out.
    fs.clock.now += 60000;
    fs.dialogs.answer = true;
    Player p(fs);
    // Nothing has been posed in the second window yet, so the title flag would still be set if the
    // saved game had not come back.
    t += QStringLiteral("restored: ") + (p.f().Play->Title ? QStringLiteral("no\n") : QStringLiteral("yes\n"));
    t += shownText(p.f());
    c.playOn(p);
    t += shownText(p.f());
    t += historyText(p.f(), firstGame);
    p.close();
    t += savedText(fs);
    return t;
}

// Takes the rest of the posed reading.
void finish(Player& p) {
    // Counts from the row as it stands, also after a restore: 8 letters with たな taken leave 6. A
    // full row leaves 0 and nothing is clicked.
    p.take(p.f().Play->Round.ShutudaiMojiCount - static_cast<int>(p.f().Play->Round.KaitoranText.size()));
}

const PlayOnCase Cases[] = {
    {"stage 1, a wrong answer and two letters taken",
     [](Player& p) {
         for (int n : {2, 3, 4}) p.right(n);
         p.wrong(5);
         p.pose(6);
         p.take(2);
     },
     [](Player& p) {
         finish(p);
         p.right(7);
     },
     false,
     R"(shown: 正解:03 連続正解:00 不正解:01 SCORE:0120 HIGHSCORE:2000 HINT:0010 0000 blink 0 zone 0 msg - row [たな] of [たなからぼたもち] no 6 cycle 5+0 tuika []
saved: no 6 letters 8 right 3 streak 0 wrong 1 score 120 high 2000 bonus 0 hints 0 usedHint 0 answering 1 time 40000/40000 asked 5[2,3,4,5,6,]
record 31ad36c68526 ini d394b061d829 [[KaitoranText]|Value=たな||]
restored: yes
shown: 正解:03 連続正解:00 不正解:01 SCORE:0120 HIGHSCORE:2000 HINT:0010 0040 blink 0 zone 0 msg - row [たな] of [たなからぼたもち] no 6 cycle 5+0 tuika []
shown: 正解:05 連続正解:02 不正解:01 SCORE:0220 HIGHSCORE:2000 HINT:0010 0040 blink 0 zone 0 msg - row [いぬもあるけばぼうにあたる] of [いぬもあるけばぼうにあたる] no 7 cycle 6+0 tuika []
history: game same 2:0/s1/h0 3:0/s1/h0 4:0/s1/h0 5:1/s1/h0 6:0/s1/h0 7:0/s1/h0
saved: no 7 letters 13 right 5 streak 2 wrong 1 score 220 high 2000 bonus 0 hints 0 usedHint 0 answering 0 time 40000/65000 asked 6[2,3,4,5,6,7,]
record 8c0a58785141 ini 075b8a7273bd [[KaitoranText]|Value=いぬもあるけばぼうにあたる||]
)"},
    {"stage 2, three letters taken",
     [](Player& p) {
         // Questions 2 to 11 are the ten right answers of stage 1; 12 and 13 fall in stage 2,
         // whose start resets the streak. Hence 12 right but a streak of 2.
         for (int n = 2; n <= 13; ++n) p.right(n);
         p.pose(14);
         p.take(3);
     },
     [](Player& p) {
         finish(p);
         p.wrong(15);
         p.right(16);
     },
     false,
     R"(shown: 正解:12 連続正解:02 不正解:00 SCORE:0920 HIGHSCORE:2000 HINT:0010 0000 blink 0 zone 0 msg - row [たにん] of [たにんのそらに] no 14 cycle 13+0 tuika []
saved: no 14 letters 7 right 12 streak 2 wrong 0 score 920 high 2000 bonus 0 hints 0 usedHint 0 answering 1 time 35000/35000 asked 13[2,3,4,5,6,7,8,9,10,11,12,13,14,]
record 5aa2554850bd ini 44aa26ff1a9d [[KaitoranText]|Value=たにん||]
restored: yes
shown: 正解:12 連続正解:02 不正解:00 SCORE:0920 HIGHSCORE:2000 HINT:0010 0035 blink 0 zone 0 msg - row [たにん] of [たにんのそらに] no 14 cycle 13+0 tuika []
shown: 正解:14 連続正解:01 不正解:01 SCORE:1100 HIGHSCORE:2000 HINT:0010 0035 blink 0 zone 0 msg - row [ももくりさんねんかきはちねん] of [ももくりさんねんかきはちねん] no 16 cycle 15+0 tuika []
history: game same 2:0/s1/h0 3:0/s1/h0 4:0/s1/h0 5:0/s1/h0 6:0/s1/h0 7:0/s1/h0 8:0/s1/h0 9:0/s1/h0 10:0/s1/h0 11:0/s1/h0 12:0/s2/h0 13:0/s2/h0 14:0/s2/h0 15:1/s2/h0 16:0/s2/h0
saved: no 16 letters 14 right 14 streak 1 wrong 1 score 1100 high 2000 bonus 0 hints 0 usedHint 0 answering 0 time 35000/70000 asked 15[2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,]
record 7bbddea9ec7c ini 25b8706dabd4 [[KaitoranText]|Value=ももくりさんねんかきはちねん||]
)"},
    {"stage 3, inside the click zone",
     [](Player& p) {
         // Ten answers for stage 1, ten for stage 2 and one in stage 3. With 21 right, 7 letters
         // get 35000 less 10 percent, the 31500 of the transcript; the label shows it as 31 whole
         // seconds.
         for (int n = 2; n <= 22; ++n) p.right(n);
         p.pose(23);
         p.take(2);
     },
     [](Player& p) {
         finish(p);
         p.right(24);
     },
     false,
     R"(shown: 正解:21 連続正解:01 不正解:00 SCORE:1810 HIGHSCORE:2000 HINT:0010 0000 blink 0 zone 1 msg - row [いそ] of [いそがばまわれ] no 23 cycle 22+0 tuika []
saved: no 23 letters 7 right 21 streak 1 wrong 0 score 1810 high 2000 bonus 0 hints 0 usedHint 0 answering 1 time 31500/31500 asked 22[2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,]
record d1366c9d1654 ini 6691f0daa015 [[KaitoranText]|Value=いそ||]
restored: yes
shown: 正解:21 連続正解:01 不正解:00 SCORE:1810 HIGHSCORE:2000 HINT:0010 0031 blink 0 zone 1 msg - row [いそ] of [いそがばまわれ] no 23 cycle 22+0 tuika []
shown: 正解:23 連続正解:03 不正解:00 SCORE:1992 HIGHSCORE:2000 HINT:0010 0031 blink 0 zone 1 msg - row [いしのうえにもさんねん] of [いしのうえにもさんねん] no 24 cycle 23+0 tuika []
history: game same 2:0/s1/h0 3:0/s1/h0 4:0/s1/h0 5:0/s1/h0 6:0/s1/h0 7:0/s1/h0 8:0/s1/h0 9:0/s1/h0 10:0/s1/h0 11:0/s1/h0 12:0/s2/h0 13:0/s2/h0 14:0/s2/h0 15:0/s2/h0 16:0/s2/h0 17:0/s2/h0 18:0/s2/h0 19:0/s2/h0 20:0/s2/h0 21:0/s2/h0 22:0/s3/h0 23:0/s3/h0 24:0/s3/h0
saved: no 24 letters 11 right 23 streak 3 wrong 0 score 1992 high 2000 bonus 0 hints 0 usedHint 0 answering 0 time 31500/46750 asked 23[2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,]
record b70bffd4ee11 ini 0c22b7cdf34b [[KaitoranText]|Value=いしのうえにもさんねん||]
)"},
    {"a bonus question that ran out of time",
     [](Player& p) {
         // The bonus draw needs three wrong answers already counted, so these come before the flag
         // is set.
         for (int n : {2, 3, 4}) p.wrong(n);
         p.bonusWanted = true;
         p.timeOut(5);
         p.bonusWanted = false;
     },
     [](Player& p) {
         p.right(6);
         p.right(7);
     },
     false,
     R"(shown: 正解:00 連続正解:00 不正解:04 SCORE:0000 HIGHSCORE:2000 HINT:0010 0000 blink 1 zone 0 msg - row [] of [うそもほうべん] no 5 cycle 4+0 tuika []
saved: no 5 letters 7 right 0 streak 0 wrong 4 score 0 high 2000 bonus 1 hints 0 usedHint 0 answering 0 time 0/35000 asked 4[2,3,4,5,]
record 224c3a2de24f ini ee23707e0d4e [[KaitoranText]|Value=||]
restored: yes
shown: 正解:00 連続正解:00 不正解:04 SCORE:0000 HIGHSCORE:2000 HINT:0010 0000 blink 1 zone 0 msg [出題]ボタンを押せば始まります。 row [] of [うそもほうべん] no 5 cycle 4+0 tuika []
shown: 正解:02 連続正解:02 不正解:04 SCORE:0020 HIGHSCORE:2000 HINT:0010 0000 blink 1 zone 0 msg - row [いぬもあるけばぼうにあたる] of [いぬもあるけばぼうにあたる] no 7 cycle 6+0 tuika []
history: game same 2:1/s1/h0 3:1/s1/h0 4:1/s1/h0 5:2/s1/h0 6:0/s1/h0 7:0/s1/h0
saved: no 7 letters 13 right 2 streak 2 wrong 4 score 20 high 2000 bonus 0 hints 0 usedHint 0 answering 0 time 0/65000 asked 6[2,3,4,5,6,7,]
record a82221ed1077 ini 075b8a7273bd [[KaitoranText]|Value=いぬもあるけばぼうにあたる||]
)"},
    {"a bonus question half answered",
     [](Player& p) {
         for (int n : {2, 3, 4}) p.wrong(n);
         p.bonusWanted = true;
         p.pose(5);
         p.bonusWanted = false;
         p.take(2);
     },
     [](Player& p) {
         // The restored question must still be a bonus one: answered right, it wipes the three
         // wrong answers to 0 and stops the blinking.
         finish(p);
         p.right(6);
     },
     false,
     R"(shown: 正解:00 連続正解:00 不正解:03 SCORE:0000 HIGHSCORE:2000 HINT:0010 0000 blink 1 zone 0 msg - row [うそ] of [うそもほうべん] no 5 cycle 4+0 tuika []
saved: no 5 letters 7 right 0 streak 0 wrong 3 score 0 high 2000 bonus 1 hints 0 usedHint 0 answering 1 time 35000/35000 asked 4[2,3,4,5,]
record b120f6550ff3 ini 82c6d8eab47f [[KaitoranText]|Value=うそ||]
restored: yes
shown: 正解:00 連続正解:00 不正解:03 SCORE:0000 HIGHSCORE:2000 HINT:0010 0035 blink 1 zone 0 msg - row [うそ] of [うそもほうべん] no 5 cycle 4+0 tuika []
shown: 正解:02 連続正解:02 不正解:00 SCORE:0090 HIGHSCORE:2000 HINT:0010 0035 blink 0 zone 0 msg - row [たなからぼたもち] of [たなからぼたもち] no 6 cycle 5+0 tuika []
history: game same 2:1/s1/h0 3:1/s1/h0 4:1/s1/h0 5:0/s1/h0 6:0/s1/h0
saved: no 6 letters 8 right 2 streak 2 wrong 0 score 90 high 2000 bonus 0 hints 0 usedHint 0 answering 0 time 35000/40000 asked 5[2,3,4,5,6,]
record 425925d42057 ini 5390aa64d70b [[KaitoranText]|Value=たなからぼたもち||]
)"},
    {"stale labels after a stage clear",
     [](Player& p) {
         // The wrong answer is worked off by the right ones that follow, and the tenth of those,
         // question 12, clears stage 1. The streak is then 0 in the saved game while its label
         // still says 10; after the restore the label says 00.
         p.wrong(2);
         for (int n = 3; n <= 12; ++n) p.right(n);
     },
     [](Player& p) {
         p.right(13);
         p.wrong(14);
     },
     false,
     R"(shown: 正解:10 連続正解:10 不正解:00 SCORE:0900 HIGHSCORE:2000 HINT:0010 0000 blink 0 zone 0 msg - row [たていたにみず] of [たていたにみず] no 12 cycle 11+0 tuika []
saved: no 12 letters 7 right 10 streak 0 wrong 0 score 900 high 2000 bonus 0 hints 0 usedHint 0 answering 0 time 0/35000 asked 11[2,3,4,5,6,7,8,9,10,11,12,]
record 7cb0da580ce4 ini cf81360a1ffe [[KaitoranText]|Value=たていたにみず||]
restored: yes
shown: 正解:10 連続正解:00 不正解:00 SCORE:0900 HIGHSCORE:2000 HINT:0010 0000 blink 0 zone 0 msg [出題]ボタンを押せば始まります。 row [たていたにみず] of [たていたにみず] no 12 cycle 11+0 tuika []
shown: 正解:11 連続正解:00 不正解:01 SCORE:0900 HIGHSCORE:2000 HINT:0010 0000 blink 0 zone 0 msg - row [にたにんのそら] of [たにんのそらに] no 14 cycle 13+0 tuika []
history: game same 2:1/s1/h0 3:0/s1/h0 4:0/s1/h0 5:0/s1/h0 6:0/s1/h0 7:0/s1/h0 8:0/s1/h0 9:0/s1/h0 10:0/s1/h0 11:0/s1/h0 12:0/s1/h0 13:0/s2/h0 14:1/s2/h0
saved: no 14 letters 7 right 11 streak 0 wrong 1 score 900 high 2000 bonus 0 hints 0 usedHint 0 answering 0 time 0/35000 asked 13[2,3,4,5,6,7,8,9,10,11,12,13,14,]
record 07b0f696c1a9 ini c55f62c6719a [[KaitoranText]|Value=にたにんのそら||]
)"},
    {"the wrong-answer counter blinking",
     [](Player& p) {
         for (int n : {2, 3, 4}) p.wrong(n);
         p.pose(5);
         p.take(1);
     },
     [](Player& p) {
         // Three right answers in a row take one off the wrong answers, 3 to 2, and the blinking
         // ends.
         finish(p);
         p.right(6);
         p.right(7);
     },
     false,
     R"(shown: 正解:00 連続正解:00 不正解:03 SCORE:0000 HIGHSCORE:2000 HINT:0010 0000 blink 1 zone 0 msg - row [う] of [うそもほうべん] no 5 cycle 4+0 tuika []
saved: no 5 letters 7 right 0 streak 0 wrong 3 score 0 high 2000 bonus 0 hints 0 usedHint 0 answering 1 time 35000/35000 asked 4[2,3,4,5,]
record 4d0996f4fa01 ini 14f81e8bd2d4 [[KaitoranText]|Value=う||]
restored: yes
shown: 正解:00 連続正解:00 不正解:03 SCORE:0000 HIGHSCORE:2000 HINT:0010 0035 blink 1 zone 0 msg - row [う] of [うそもほうべん] no 5 cycle 4+0 tuika []
shown: 正解:03 連続正解:03 不正解:02 SCORE:0235 HIGHSCORE:2000 HINT:0010 0035 blink 0 zone 0 msg - row [いぬもあるけばぼうにあたる] of [いぬもあるけばぼうにあたる] no 7 cycle 6+0 tuika []
history: game same 2:1/s1/h0 3:1/s1/h0 4:1/s1/h0 5:0/s1/h0 6:0/s1/h0 7:0/s1/h0
saved: no 7 letters 13 right 3 streak 3 wrong 2 score 235 high 2000 bonus 0 hints 0 usedHint 0 answering 0 time 35000/65000 asked 6[2,3,4,5,6,7,]
record 7ee9cdcb3ad2 ini 075b8a7273bd [[KaitoranText]|Value=いぬもあるけばぼうにあたる||]
)"},
    {"a player's question in the cycle",
     [](Player& p) {
         p.right(2);
         // The player's questions are numbered on from the built-in ones, so this is 171. Its
         // reading has 11 letters and gets 55000.
         p.pose(BuiltinProverbCount + 1);
         p.take(3);
     },
     [](Player& p) {
         finish(p);
         p.right(BuiltinProverbCount + 2);
         p.right(3);
     },
     true,
     R"(shown: 正解:01 連続正解:01 不正解:00 SCORE:0010 HIGHSCORE:2000 HINT:0010 0000 blink 0 zone 0 msg - row [いしの] of [いしのうえにもさんねん] no 171 cycle 1+1 tuika [10]
saved: no 171 letters 11 right 1 streak 1 wrong 0 score 10 high 2000 bonus 0 hints 0 usedHint 0 answering 1 time 55000/55000 asked 1[2,]
record 479ee3573282 ini 67c5a43a395f [[TuikaMondai]|Mondai=いしのうえにもさんねん|Seikai=石の上にも三年||[KaitoranText]|Value=いしの||]
restored: yes
shown: 正解:01 連続正解:01 不正解:00 SCORE:0010 HIGHSCORE:2000 HINT:0010 0055 blink 0 zone 0 msg - row [いしの] of [いしのうえにもさんねん] no 171 cycle 1+1 tuika [10]
shown: 正解:04 連続正解:04 不正解:00 SCORE:0405 HIGHSCORE:2000 HINT:0010 0055 blink 0 zone 0 msg - row [すめばみやこ] of [すめばみやこ] no 3 cycle 2+2 tuika [11]
history: game same 2:0/s1/h0 0:0/s1/h0 0:0/s1/h0 3:0/s1/h0
saved: no 3 letters 6 right 4 streak 4 wrong 0 score 405 high 2000 bonus 0 hints 0 usedHint 0 answering 0 time 55000/30000 asked 2[2,3,]
record b577453d9a12 ini a52fa3ba4b13 [[TuikaMondai]|Mondai=いしのうえにもさんねん|Seikai=石の上にも三年||[KaitoranText]|Value=すめばみやこ||]
)"},
};

// GoogleTest finds this by the argument's namespace and prints the name in place of the struct's
// raw bytes.
void PrintTo(const PlayOnCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayOn : public ::testing::TestWithParam<PlayOnCase> {};

TEST_P(PlayOn, SavingRestoringAndPlayingOnComeOutAsBefore) {
    const PlayOnCase& c = GetParam();
    const QString t = playThrough(c);
    // PLAY_ON_DUMP=folder/ writes each transcript out, to update the table after an intended change.
    if (qEnvironmentVariableIsSet("PLAY_ON_DUMP")) {
        // The variable is joined to the name as it stands, hence the slash at its end, and the
        // folder must exist, since QFile does not create one.
        QFile out(qEnvironmentVariable("PLAY_ON_DUMP") + QString::fromUtf8(c.name).replace(u' ', u'_'));
        if (out.open(QIODevice::WriteOnly)) out.write(t.toUtf8());
    }
    // As UTF-8 standard strings the two are printed readably by GoogleTest, with a line by line
    // difference on failure.
    EXPECT_EQ(t.toStdString(), std::string(c.transcript)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(States, PlayOn, ::testing::ValuesIn(Cases));

} // namespace
