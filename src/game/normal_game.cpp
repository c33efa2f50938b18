#include "game/normal_game.h"

#include "game/question_round.h"
#include "game/stage_scenery.h"
#include "platform/random_source.h"

#include <algorithm>

namespace {
constexpr uint32_t GoldGlow = 0xFFFFD700;
constexpr uint32_t DarkGreenGlow = 0xFF006400;
constexpr float MissAngle = 20; // pictures of a miss and the bonus banner lean

PlayOutcome::Picture picture(const QString& name, float angle, uint32_t glow) {
    return {name, angle, glow, false};
}
} // namespace

NormalGame::NormalGame(GameState& game, QuestionRound& round, std::function<int32_t()> tuikaCount)
    : m_game(game), m_round(round), m_tuikaCount(std::move(tuikaCount)) {}

PlayOutcome NormalGame::beforePosing(bool skipping) {
    PlayOutcome out;
    GameState& g = m_game;
    g.Bonus = false;

    // Skip: no wrong answer, but the run of right answers ends.
    if (skipping) {
        g.RenzokuSeikaiCount = 0;
        show(out, Counter::RenzokuSeikai);
    }

    // New game. The asked-question flags stay: the cycle of questions runs on across games.
    if (g.ended()) {
        const StageScenery first = StageScenery::of(1);
        out.background = first.background;
        out.clickZone = first.clickZone;
        g.SeikaiCount = 0;
        g.RenzokuSeikaiCount = 0;
        g.FuseikaiCount = 0;
        g.Score = 0;
        for (Counter c : {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai, Counter::Score, Counter::HighScore})
            show(out, c);
        out.blink = PlayOutcome::Blink::Stop;
        g.UseHintCount = 0;
        showFullHints(out);
    }

    // New stage: the clear zeroed the counters without touching their labels.
    if (g.stageClearedBeforeNext() && !skipping) {
        const StageScenery scenery = StageScenery::of(g.stage());
        out.background = scenery.background;
        if (scenery.clickZone) out.clickZone = true;
        out.blink = PlayOutcome::Blink::Stop;
        show(out, Counter::Fuseikai);
        show(out, Counter::RenzokuSeikai);
        showFullHints(out);
    }
    return out;
}

int32_t NormalGame::nextQuestion(RandomSource& random) {
    return m_game.drawQuestion(random, m_tuikaCount());
}

void NormalGame::countdownStarted() {
    m_game.IsUseHint = false;
}

PlayOutcome NormalGame::afterPosing(RandomSource& random) {
    PlayOutcome out;
    GameState& g = m_game;
    g.GameOver = false;
    g.GameClear = false;
    // Two wrong answers from the end, one question in twenty clears them all; one from the end,
    // one in ten.
    const int32_t wrongToGo = g.Rules.wrongLimit - g.FuseikaiCount;
    if ((wrongToGo == 2 && random.Random(20) == 0) || (wrongToGo == 1 && random.Random(10) == 0)) {
        g.Bonus = true;
        out.effect = SoundEffect::Bonus;
        out.picture = picture(QStringLiteral("Bonus.png"), MissAngle, GoldGlow);
        out.bonusBanner = true;
    }
    return out;
}

PlayOutcome NormalGame::hintUsed() {
    PlayOutcome out;
    ++m_game.UseHintCount;
    show(out, Counter::Hint);
    m_game.IsUseHint = true;
    return out;
}

PlayOutcome NormalGame::judged(bool right) {
    if (!right) return missed();
    PlayOutcome out;
    GameState& g = m_game;
    const int32_t s = g.SeikaiCount;
    // The 10th, 20th and 30th show their own picture.
    const bool roundTen = s % g.Rules.stageLength == g.Rules.stageLength - 1;
    g.RenzokuSeikaiCount = g.IsUseHint ? 0 : g.RenzokuSeikaiCount + 1;
    show(out, Counter::RenzokuSeikai);
    if (g.RenzokuSeikaiCount >= g.Rules.streakLength) {
        if (!roundTen) {
            out.effect = SoundEffect::RenzokuSeikai;
            out.picture = picture(QStringLiteral("renzokuseikai.png"), 0, GoldGlow);
        }
        g.FuseikaiCount = std::max(0, g.FuseikaiCount - 1);
        show(out, Counter::Fuseikai);
        if (!g.fuseikaiBlinks()) out.blink = PlayOutcome::Blink::Stop;
        g.Score += g.Rules.streakBonus;
    } else if (!roundTen) {
        out.effect = SoundEffect::Seikai;
        out.picture = picture(QStringLiteral("seikai.png"), 0, GoldGlow);
    }
    g.SeikaiCount = s + 1;
    show(out, Counter::Seikai);
    // A second left of the standard time at the last tick is a point, whatever the pace: a
    // slower pace, or none, gives more time but no more points.
    g.Score += m_round.standardTimeLeft() / 1000 + 10;
    show(out, Counter::Score);
    if (g.Bonus) {
        g.FuseikaiCount = 0;
        show(out, Counter::Fuseikai);
        out.blink = PlayOutcome::Blink::Stop;
    }
    if (g.SeikaiCount < g.Rules.clearAt() && g.SeikaiCount % g.Rules.stageLength == 0) {
        out.effect = SoundEffect::StageClear;
        out.picture = picture(QString::number(g.SeikaiCount) + QStringLiteral("toppa.png"), 0, GoldGlow);
        out.picture->raised = true;
        // The labels keep their old values until the next stage's first question.
        g.FuseikaiCount = 0;
        g.RenzokuSeikaiCount = 0;
        g.UseHintCount = 0;
    }
    if (g.SeikaiCount == g.Rules.clearAt()) {
        g.GameClear = true;
        out.gameEnded = true;
        out.effect = SoundEffect::GameClear;
        out.blink = PlayOutcome::Blink::Stop;
        out.clickZone = false;
        if (g.Score > g.HighScore) {
            out.picture = picture(QStringLiteral("newrecord.png"), 0, GoldGlow);
            g.HighScore = g.Score;
            out.message = QStringLiteral("記録更新!! (") + QString::number(g.HighScore) +
                          QStringLiteral("点) おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。");
        } else {
            out.picture = picture(QStringLiteral("GameClear.png"), 0, GoldGlow);
            out.message = QStringLiteral("おめでとうございます!! \r\n[出題]ボタンを押せば最初から始まります。");
        }
        out.save = true;
    }
    return out;
}

void NormalGame::judgingDone() {
    // A bonus question is over once judged; one that ran out of time stays one until the next.
    m_game.Bonus = false;
}

PlayOutcome NormalGame::missed() {
    PlayOutcome out;
    GameState& g = m_game;
    const int32_t f = g.FuseikaiCount;
    if (f < g.Rules.wrongLimit - 1) {
        out.effect = SoundEffect::Fuseikai;
        out.picture = picture(QStringLiteral("fuseikai.png"), MissAngle, DarkGreenGlow);
    }
    g.RenzokuSeikaiCount = 0;
    show(out, Counter::RenzokuSeikai);
    const bool wasBlinking = g.fuseikaiBlinks();
    g.FuseikaiCount = f + 1;
    show(out, Counter::Fuseikai);
    g.Score = std::max(0, g.Score - g.Rules.wrongPenalty);
    show(out, Counter::Score);
    if (g.fuseikaiBlinks() && !wasBlinking) out.blink = PlayOutcome::Blink::Start;
    if (g.FuseikaiCount == g.Rules.wrongLimit) {
        out.effect = SoundEffect::GameOver;
        g.GameOver = true;
        out.gameEnded = true;
        out.clickZone = false;
        out.picture = picture(QStringLiteral("GameOver.png"), MissAngle, DarkGreenGlow);
        out.message = QStringLiteral("お疲れさまでした。\r\n[出題]ボタンを押すとゲームを再開します。");
    }
    return out;
}

void NormalGame::showFullHints(PlayOutcome& out) const {
    // Each stage starts with all its hints, whatever the counter said before.
    out.counters.emplace_back(Counter::Hint,
                              QStringLiteral("HINT:") + ZeroPad(m_game.Rules.hintsPerStage, 4));
}

QString NormalGame::counterText(Counter counter) const {
    const GameState& g = m_game;
    switch (counter) {
    case Counter::Seikai: return QStringLiteral("正解:") + ZeroPad(g.SeikaiCount, 2);
    case Counter::RenzokuSeikai: return QStringLiteral("連続正解:") + ZeroPad(g.RenzokuSeikaiCount, 2);
    case Counter::Fuseikai: return QStringLiteral("不正解:") + ZeroPad(g.FuseikaiCount, 2);
    case Counter::Score: return QStringLiteral("SCORE:") + ZeroPad(g.Score, 4);
    case Counter::HighScore: return QStringLiteral("HIGHSCORE:") + ZeroPad(g.HighScore, 4);
    case Counter::Hint: return QStringLiteral("HINT:") + ZeroPad(g.hintsLeft(), 4);
    case Counter::Time: return m_round.timeText();
    }
    return {};
}
