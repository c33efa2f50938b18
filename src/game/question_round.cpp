#include "game/question_round.h"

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

int32_t QuestionRound::timeLeft(uint32_t now) const {
    return static_cast<int32_t>(KaitoLimitTime + static_cast<uint32_t>(KaitoStartTime) - now);
}

int64_t QuestionRound::timeUsed(uint32_t now) const {
    const auto used = static_cast<int32_t>(now - static_cast<uint32_t>(KaitoStartTime));
    return std::clamp<int64_t>(used, 0, KaitoLimitTime);
}

void QuestionRound::resumeCountdown(uint32_t now) {
    KaitoStartTime = static_cast<int32_t>(now - (KaitoLimitTime - static_cast<uint32_t>(TimeCount)));
}
