// Ten thousand questions through the real handlers: right and wrong answers, time-outs, skips,
// undo and hints mixed, across many games. Nothing may fail and memory must stay flat.
#include "app/form1.h"
#include "fakes.h"
#include "game_fixture.h"
#include "platform/face_button.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>

namespace {

// None when the system does not tell: then nothing can be said about the memory.
std::optional<long> residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        bool ok = false;
        // For a line such as "VmRSS:   51200 kB", mid(6) drops the label, trimming removes the
        // padding and the first word gives 51200. A figure that does not parse leaves the search
        // going and ends in nullopt.
        const long kb = line.mid(6).trimmed().split(' ').front().toLong(&ok);
        if (ok) return kb;
    }
    return std::nullopt;
}

// Members are destroyed in reverse order, so the form goes before the fakes it was built on.
struct Soak {
    FakeServices fs;
    std::unique_ptr<TForm1> form;
    // The test's own choices draw from this engine and the game's from the one below. Both seeds
    // are fixed, so a failing question comes up again at the same number.
    std::mt19937 dice{7};

    Soak() {
        fs.random.fallback = [engine = std::mt19937(99)](int n) mutable {
            // A uniform distribution needs its lower bound at or below its upper one, so n <= 0 is
            // answered with 0 instead of a range ending at -1.
            return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine);
        };
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        pass(7000);
    }
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(dice); }

    // Clock and animations move before the handler is called, so it sees the new time. The whole
    // span is one tick, however long it is.
    void pass(int ms) {
        fs.clock.now += static_cast<uint32_t>(ms);
        fs.animations.advance(ms / 1000.0);
        form->Timer1Timer();
    }
    // A click whose point lies in the click zone, wherever the firefly is.
    void click(int f) {
        TForm1& t = *form;
        const float zx = t.RectClickZone->positionX() + 10, zy = t.RectClickZone->positionY() + 10;
        // The handler takes a point relative to the firefly. With the zone's corner at 200 and the
        // firefly at 150, zx is 210 and 60 is passed.
        t.HotaruMouseDown(t.Hotarus[f].RectHotaru, Qt::LeftButton, Qt::NoModifier, zx - t.Hotarus[f].RectHotaru->positionX(),
                          zy - t.Hotarus[f].RectHotaru->positionY());
    }
    int fireflyFor(int pos) const { return FireflyFor(*form, pos); }

    // A failed ASSERT leaves only this function, so the caller must look at HasFatalFailure after
    // each question.
    void oneQuestion() {
        TForm1& t = *form;
        // The fakes keep a log of everything; only the game's own memory is measured.
        fs.random.asked.clear();
        fs.sounds.played.clear();
        fs.sounds.playedPaths.clear();
        fs.sounds.playedVolumes.clear();
        fs.speech.spoken.clear();
        fs.speech.spokenVolumes.clear();
        fs.dialogs.messages.clear();
        t.BtnShutudai->click();
        pass(100 + roll(400));
        // Rolls 3, 4 and 5 all reach the default, so about half the questions are played to be
        // right.
        switch (roll(6)) {
        case 0: // a time-out
            pass(static_cast<int>(t.Play->Round.KaitoLimitTime) + 500);
            break;
        case 1: // skipped: the next press poses another question
            break;
        case 2: { // wrong: the letters in reverse
            // Here the firefly's own number is clicked, without fireflyFor: 4, 3, 2, 1, 0 for five
            // letters. The loop stops early once the question is no longer being answered.
            for (int pos = t.Play->Round.ShutudaiMojiCount - 1; pos >= 0 && t.Play->Round.Kaitochu; --pos) click(pos);
            break;
        }
        default: { // right, with hints and undo now and then
            if (roll(4) == 0 && t.BtnHint->isEnabled()) t.BtnHint->click();
            // Starts after the letters already in the answer, since a hint may have placed some.
            for (int pos = static_cast<int>(t.Play->Round.KaitoranText.size()); pos < t.Play->Round.ShutudaiMojiCount && t.Play->Round.Kaitochu;) {
                const int f = fireflyFor(pos);
                if (f < 0) break;
                click(f);
                ++pos;
                if (roll(10) == 0 && t.Play->Round.Kaitochu && t.BtnUndo->isEnabled()) {
                    t.BtnUndo->click();
                    // Steps back with the undo, so the letter just taken away is clicked again in
                    // the next round.
                    --pos;
                }
                if (roll(5) == 0) pass(200);
            }
            break;
        }
        }
        // The invariants that tie the answer row together.
        const int n = static_cast<int>(t.Play->Round.KaitoranText.size());
        ASSERT_LE(n, t.Play->Round.ShutudaiMojiCount);
        for (int k = 0; k < TForm1::HotaruCount; ++k) {
            const int f = t.Play->Round.HotaruNoOnKaitoran[k];
            if (k < n) {
                // Checked first because f is the index into Hotarus below. With two letters
                // answered, slots 0 and 1 name fireflies and the others hold -1.
                ASSERT_GE(f, 0);
                ASSERT_TRUE(t.Hotarus[f].IsHotaruOnKaitoran);
                ASSERT_EQ(t.Hotarus[f].TextMoji->text(), t.Play->Round.KaitoranText.mid(k, 1));
            } else {
                ASSERT_EQ(f, -1);
            }
        }
        ASSERT_GE(t.Play->Game.Score, 0);
        ASSERT_LE(t.Play->Game.FuseikaiCount, 5);
        ASSERT_LE(t.Play->Game.SeikaiCount, 30);
        ASSERT_LE(t.Play->Game.UseHintCount, 10);
        ASSERT_LT(t.Play->Game.ShutudaiCount + t.Play->Game.TuikaShutudaiCount,
                  BuiltinProverbCount + t.Catalogue.TuikaJukugos);
    }
};

} // namespace

TEST(Soak, TenThousandMixedQuestionsKeepTheStateWholeAndMemoryFlat) {
    // An unset, unreadable, zero or negative value gives the default.
    const int questions = qEnvironmentVariableIntValue("HIRARI_SOAK_QUESTIONS") > 0
                              ? qEnvironmentVariableIntValue("HIRARI_SOAK_QUESTIONS")
                              : 10000;
    Soak s;
    // Memory taken on first use should not count as growth, so the first reading waits: 500
    // questions of 10000, 100 of 1000.
    const int warmUp = std::min(500, questions / 10);
    for (int q = 0; q < warmUp; ++q) {
        s.oneQuestion();
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "question " << q;
    }
    const std::optional<long> before = residentKb();
    int clears = 0, overs = 0, rights = 0;
    for (int q = warmUp; q < questions; ++q) {
        const int seikai = s.form->Play->Game.SeikaiCount;
        s.oneQuestion();
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "question " << q;
        clears += s.form->Play->Game.GameClear ? 1 : 0;
        overs += s.form->Play->Game.GameOver ? 1 : 0;
        // Compared with the count from before the question. If that count falls back for a new
        // game, nothing is added, so the tally can be low but not high.
        rights += s.form->Play->Game.SeikaiCount > seikai ? 1 : 0;
    }
    const std::optional<long> after = residentKb();
    EXPECT_GT(overs, 0);
    EXPECT_GT(rights, questions / 4);
    RecordProperty("game_clears", clears);
    if (!before || !after) {
        std::printf("%d questions: %d right, %d game overs, %d game clears\n", questions, rights, overs,
                    clears);
        GTEST_SKIP()
            << "the resident memory cannot be read from /proc/self/status: the game's state was checked, "
               "its memory was not";
    }
    // In kB, and negative if memory shrank. By default 9500 questions lie between the readings, so
    // a steady leak of 1 kB a question would pass the 5120 kB bound.
    const long grown = *after - *before;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back on purpose; the memory figure means nothing there.
#else
    EXPECT_LT(grown, 5 * 1024) << "resident memory grew by " << grown << " kB";
#endif
    RecordProperty("rss_growth_kb", static_cast<int>(grown));
    std::printf("%d questions: %d right, %d game overs, %d game clears, memory grew %ld kB\n", questions,
                rights, overs, clears, grown);
}
