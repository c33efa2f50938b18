#include "game/game_state.h"

#include "platform/random_source.h"

#include <algorithm>

QString ZeroPad(int32_t Value, int32_t Width) {
    if (Value < 0) return QString::number(Value);
    int64_t limit = 10;
    for (int32_t i = 1; i <= Width; ++i, limit *= 10) {
        if (Value < limit) return QString(Width - i, u'0') + QString::number(Value);
    }
    return QString(std::max(Width, 0), u'-');
}

bool GameState::stageClearedBeforeNext() const {
    // The clear zeroes the wrong answers; a wrong answer since means the stage is under way.
    const int32_t length = Rules.stageLength;
    return SeikaiCount >= length && SeikaiCount % length == 0 && FuseikaiCount == 0;
}

int32_t GameState::drawQuestion(RandomSource& random, int32_t tuikaCount) {
    const int32_t total = BuiltinProverbCount + tuikaCount;
    if (TuikaShutudaiSumi.size() < tuikaCount) TuikaShutudaiSumi.resize(tuikaCount, false);
    int32_t n = 0;
    for (;;) {
        n = random.Random(total) + 1;
        if (n <= BuiltinProverbCount) {
            if (ShutudaiSumi[n]) continue;
            ShutudaiSumi[n] = true;
            ++ShutudaiCount;
        } else {
            bool& asked = TuikaShutudaiSumi[n - BuiltinProverbCount - 1];
            if (asked) continue;
            asked = true;
            ++TuikaShutudaiCount;
        }
        break;
    }
    restartCycleWhenAllAsked(tuikaCount);
    return n;
}

void GameState::restartCycleWhenAllAsked(int32_t tuikaCount) {
    if (ShutudaiCount + TuikaShutudaiCount < BuiltinProverbCount + tuikaCount) return;
    ShutudaiSumi.fill(false);
    TuikaShutudaiSumi.fill(false);
    ShutudaiCount = 0;
    TuikaShutudaiCount = 0;
}
