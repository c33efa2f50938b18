#include "game/question_round.h"

#include "game/game_state.h"

#include <algorithm>

void QuestionRound::pose(int32_t mondaiNo, const QString& reading) {
    MondaiNo = mondaiNo;
    ShutudaiBun = reading;
    if (ShutudaiBun.size() > MaxLetters) ShutudaiBun.truncate(MaxLetters);
    ShutudaiMojiCount = static_cast<int32_t>(ShutudaiBun.size());
}

void QuestionRound::clearRow() {
    HotaruNoOnKaitoran.fill(-1);
    KaitoranText.clear();
}

void QuestionRound::take(int f, const QString& letter) {
    const int n = rowLength();
    KaitoranText += letter;
    HotaruNoOnKaitoran[n] = f;
}

bool QuestionRound::holds(int f) const {
    const int n = std::min(rowLength(), MaxLetters);
    return std::find(HotaruNoOnKaitoran.begin(), HotaruNoOnKaitoran.begin() + n, f) != HotaruNoOnKaitoran.begin() + n;
}

int QuestionRound::undo() {
    const int n = rowLength();
    if (n == 0) return -1;
    const int f = HotaruNoOnKaitoran[n - 1];
    if (f < 0 || f >= MaxLetters) return -1;
    HotaruNoOnKaitoran[n - 1] = -1;
    KaitoranText.chop(1);
    return f;
}

void QuestionRound::limitTime(std::optional<uint32_t> perLetter, uint32_t standardPerLetter) {
    const auto letters = static_cast<uint32_t>(ShutudaiMojiCount);
    Untimed = !perLetter;
    KaitoTimeFactor = perLetter && standardPerLetter > 0 ? std::max(*perLetter / standardPerLetter, 1u) : 1u;
    KaitoLimitTime = letters * (Untimed ? standardPerLetter : *perLetter);
}

int32_t QuestionRound::timeLeft(uint32_t now) const {
    return static_cast<int32_t>(KaitoLimitTime + static_cast<uint32_t>(KaitoStartTime) - now);
}

bool QuestionRound::tick(uint32_t now) {
    TimeCount = std::max(timeLeft(now), 0);
    return TimeCount == 0 && !Untimed;
}

int64_t QuestionRound::timeUsed(uint32_t now) const {
    const int64_t used = static_cast<int32_t>(now - static_cast<uint32_t>(KaitoStartTime));
    return Untimed ? std::max<int64_t>(used, 0) : std::clamp<int64_t>(used, 0, KaitoLimitTime);
}

int32_t QuestionRound::standardTimeLeft() const {
    // The time a slower pace adds is spent first: the standard time is the last part of the limit.
    const int64_t extra = KaitoLimitTime - KaitoLimitTime / std::max(KaitoTimeFactor, 1u);
    return static_cast<int32_t>(std::max<int64_t>(TimeCount - extra, 0));
}

QString QuestionRound::timeText() const {
    return Untimed ? noLimitText() : ZeroPad(TimeCount / 1000, 4);
}

void QuestionRound::resumeCountdown(uint32_t now) {
    KaitoStartTime = static_cast<int32_t>(now - (KaitoLimitTime - static_cast<uint32_t>(TimeCount)));
}
