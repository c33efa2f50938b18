#pragma once
// What differs between ways of playing with the same fireflies: which question comes next, what
// happens around posing it, the rules while it is answered, what an answer changes, what the
// counters show and when the play ends. The mode decides; the window shows what it returns.
#include "game/game_state.h"
#include "game/play_rules.h"
#include "game/question_round.h"
#include "game/sound_effect.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class RandomSource;

// The labels of the counter areas and the countdown.
enum class Counter { Seikai, RenzokuSeikai, Fuseikai, Score, HighScore, Hint, Time };

// What the window shows and plays after a step of the mode, in one value. Counter texts are
// taken when the mode changes them: a label may keep a value its counter has since left.
struct PlayOutcome {
    struct Picture {
        QString name;       // a file of Data/
        float angle = 0;
        uint32_t glowArgb = 0;
        bool raised = false; // brought above the written proverb
    };
    enum class Blink { Keep, Start, Stop };

    std::optional<SoundEffect> effect;
    std::optional<Picture> picture;
    std::vector<std::pair<Counter, QString>> counters; // in the order they were changed
    Blink blink = Blink::Keep;
    std::optional<QString> background; // a file of Data/
    std::optional<bool> clickZone;     // shown or hidden
    std::optional<QString> message;    // shown under the written proverb
    bool bonusBanner = false;          // the picture is the bonus banner, hidden after a second
    bool save = false;                 // the game is saved as it stands
    bool roundOver = false;            // a round played beside the game has come to its end
    bool gameEnded = false;            // the game is over or cleared
};

class PlayMode {
public:
    virtual ~PlayMode() = default;

    // Posing. Before the next question is drawn: a skipped question, a new game, a new stage.
    virtual PlayOutcome beforePosing(bool skipping) = 0;
    virtual bool startsNewGame() const = 0;
    // The number of the next question to pose.
    virtual int32_t nextQuestion(RandomSource& random) = 0;
    // A new question's countdown starts (not after a skip, whose time runs on).
    virtual void countdownStarted() = 0;
    // Once the question is laid out: a bonus question may come.
    virtual PlayOutcome afterPosing(RandomSource& random) = 0;

    // The rules of play: the value played by, and what it makes of the play so far.
    virtual const PlayRules& rules() const = 0;
    // None when the question has no time limit.
    virtual std::optional<uint32_t> timePerLetter() const = 0;
    // The time the standard pace gives a letter now: what the score counts.
    virtual uint32_t standardTimePerLetter() const { return rules().standardTimePerLetterAt(0); }
    // The player's pace, taken into the rules as the next question is posed.
    virtual void setPace(Pace pace) = 0;
    virtual bool firefliesFly() const = 0;
    FireflyMotion fireflyMotion() const { return rules().motionWhen(firefliesFly()); }
    virtual bool onlyZoneCounts() const = 0;
    virtual bool hintsRemain() const = 0;
    // A hint gives the next letter of a question being answered, for the first letters of the
    // row only; at any other moment there is nothing it could give, and it is not used up.
    bool hintUsable(const QuestionRound& round) const {
        return round.Kaitochu && hintsRemain() && round.rowLength() < rules().hintLetters;
    }
    // A press at this point of the stage may take a firefly: anywhere, or only inside the click
    // zone (edges included) once the play says so.
    bool pressCounts(float x, float y) const { return !onlyZoneCounts() || rules().clickZone.contains(x, y); }
    // A hint was given; returns what the hint counter now shows.
    virtual PlayOutcome hintUsed() = 0;

    // The answer row was judged; judgingDone follows once the window has shown the outcome.
    virtual PlayOutcome judged(bool right) = 0;
    virtual void judgingDone() = 0;
    // A wrong answer, or one whose time ran out.
    virtual PlayOutcome missed() = 0;

    // What a counter's label shows now.
    virtual QString counterText(Counter counter) const = 0;
    // The play is over: the next question starts afresh.
    virtual bool ended() const = 0;
    // The stage an answer is recorded with.
    virtual int32_t stage() const = 0;
    // Whether the editor and the collection may be opened between questions.
    virtual bool sideWindowsUsable() const { return true; }
};
