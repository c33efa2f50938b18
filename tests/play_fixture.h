#pragma once
// The play on its own for tests: a controller over the built-in questions, a recording stage in
// the window's place and fake services, with the moves a player makes.
#include "catalogue/question_catalogue.h"
#include "fake_screen.h"
#include "fakes.h"
#include "play/play_controller.h"

#include <QDir>
#include <gtest/gtest.h>

struct PlayFixture {
    FakeServices fs;
    FakeStageScreen screen;
    QuestionCatalogue catalogue;
    PlayController play{screen, fs.services, catalogue, fs.playerFolder};
    QList<std::pair<int32_t, AnswerResult>> settled;
    int bonusAt = -1; // the question whose posing draws a bonus
    int posed = 0;

    PlayFixture() {
        catalogue.FillCatalogue();
        QDir().mkpath(fs.playerFolder.path());
        // Questions are drawn one after another; the bonus draw comes up when asked for.
        fs.random.fallback = [this, next = 0](int n) mutable {
            if (n == 20 || n == 10) return posed == bonusAt ? 0 : 1;
            return next++ % n;
        };
        QObject::connect(&play, &PlayController::answerSettled, [this](int32_t n, AnswerResult r) {
            settled.append({n, r});
        });
    }
    void pose() {
        ++posed;
        play.Shutudai();
    }
    // Presses the fireflies of the reading in order, at a point of the stage.
    void answerRight(QPointF at = {300, 200}) {
        for (int i = 0; i < play.Round.ShutudaiMojiCount; ++i)
            play.PressFirefly(i, float(at.x()), float(at.y()));
    }
    // Takes first a firefly whose letter differs from the first one's, then the rest.
    void answerWrong() {
        const QString& r = play.Round.ShutudaiBun;
        int other = 1;
        while (other < r.size() && r[other] == r[0])
            ++other;
        ASSERT_LT(other, r.size()) << r.toStdString();
        play.PressFirefly(other, 300, 200);
        for (int i = 0; i < r.size(); ++i)
            play.PressFirefly(i, 300, 200);
    }
    void timeOut() {
        fs.clock.now += play.Round.KaitoLimitTime + 1;
        play.Tick();
    }
    QString counter(Counter c) { return screen.counters[c]; }

    // Appended for the judging and clock tests.
    // Every built-in question reads `reading`: the next one posed is laid out with it.
    void poseReading(const QString& reading) {
        for (int n = 1; n <= BuiltinProverbCount; ++n)
            catalogue.Q[n] = reading;
        pose();
    }
    // A right answer pressed inside the click zone, which counts in every stage.
    void answerInZone() { answerRight(play.Game.Rules.clickZone.center()); }
    // The effects played by the verdict, after the clicks of the row's presses.
    QStringList verdictEffects() const { return screen.effects.mid(play.Round.ShutudaiMojiCount); }
    // Shows the wrong counter blinking, as a third wrong answer does.
    void startBlinking() {
        PlayOutcome out;
        out.blink = PlayOutcome::Blink::Start;
        play.Present(out);
    }
};
