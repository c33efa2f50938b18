#pragma once
// One question being answered: the reading posed on the fireflies, the answer row filling up, and
// its countdown. What the answer changes is the play mode's business.
#include "platform/firefly_count.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QuestionRound {
public:
    static constexpr int MaxLetters = FireflyCount; // one letter per firefly

    int32_t MondaiNo = 0;                 // the question's number (0 on the title screen)
    QString ShutudaiBun;                  // its reading, one letter per firefly
    int32_t ShutudaiMojiCount = 0;
    QString KaitoranText;                 // the letters taken into the answer row so far
    std::array<int32_t, MaxLetters> HotaruNoOnKaitoran{}; // the firefly in each slot, or -1
    bool HintClicked = false;             // the next press is the hint's
    bool Kaitochu = false;                // the countdown runs
    int32_t KaitoStartTime = 0;           // clock reading when the countdown started
    // Milliseconds the whole reading is given. With no limit the standard time is counted down
    // unseen instead: the score takes what is left of it.
    uint32_t KaitoLimitTime = 0;
    uint32_t KaitoTimeFactor = 1; // the limit is this many times the standard time
    bool Untimed = false;         // no limit: the time never runs out
    int32_t TimeCount = 0;        // milliseconds left at the last tick, never below 0

    // A new reading with an empty row. Only a hand-edited file brings a reading longer than the
    // fireflies; the row and judging work on the letters that fit.
    void pose(int32_t mondaiNo, const QString& reading);
    void clearRow();

    int rowLength() const { return static_cast<int>(KaitoranText.size()); }
    bool rowFull() const { return KaitoranText.size() == ShutudaiMojiCount; }
    bool rowHasRoom() const { return rowLength() < MaxLetters; }
    // Firefly f carrying `letter` goes into the next slot (there must be room).
    void take(int f, const QString& letter);
    // Takes the last letter back and returns its firefly, or -1 when there is none to take back.
    int undo();
    bool right() const { return KaitoranText == ShutudaiBun; }
    // Firefly f is in the answer row.
    bool holds(int f) const;

    // The countdown, from a clock that wraps at 2^32 (differences read as signed). `perLetter`
    // is the time at the player's pace (none for no limit), a whole multiple of `standard`.
    void limitTime(std::optional<uint32_t> perLetter, uint32_t standardPerLetter);
    void startCountdown(uint32_t now) { KaitoStartTime = static_cast<int32_t>(now); }
    int32_t timeLeft(uint32_t now) const;
    // Takes the time left at a tick; true when a question with a limit has run out of it.
    bool tick(uint32_t now);
    // Milliseconds of the countdown spent, from 0 up to the limit if there is one.
    int64_t timeUsed(uint32_t now) const;
    // What was left of the standard time at the last tick: what the score counts.
    int32_t standardTimeLeft() const;
    // The time the whole reading is given, or none with no limit.
    std::optional<uint32_t> timeGiven() const {
        return Untimed ? std::nullopt : std::optional<uint32_t>(KaitoLimitTime);
    }
    // The time ran out, so nothing is being answered (a question with no limit never runs out).
    bool outOfTime() const { return !Untimed && TimeCount == 0; }
    // What the clock shows: the whole seconds left, or that there is no limit.
    QString timeText() const;
    static QString noLimitText() { return QStringLiteral("じかんなし"); }
    // A restored countdown goes on from now with the time that was left.
    void resumeCountdown(uint32_t now);
};
