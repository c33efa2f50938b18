#pragma once
// The play below the window: the game's counters and rules (GameState), the question being
// answered (QuestionRound), the title, and a stack of ways of playing, the game at its bottom and
// a round played beside it (the review) pushed over it. It runs posing, answer entry, judging, the
// tick and the title, saves and resumes the game, and asks a StageScreen to show what happens.
// The state is public so that tests can set up and inspect any situation.
#include "game/game_state.h"
#include "game/play_mode.h"
#include "game/play_settings.h"
#include "game/question_round.h"
#include "history/answer_result.h"
#include "platform/player_folder.h"
#include "play/stage_look.h"
#include "play/stage_screen.h"
#include "save/data_rec.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QuestionCatalogue;
struct Services;

class PlayController : public QObject {
    Q_OBJECT
public:
    PlayController(StageScreen& screen, Services& services, QuestionCatalogue& catalogue, PlayerFolder folder,
                   QObject* parent = nullptr);
    ~PlayController() override;

    GameState Game;
    QuestionRound Round;
    bool Title = false; // the title screen: its word flies, nothing can be answered
    uint32_t TitleStartTime = 0;
    uint32_t BonusTime = 0;  // when the bonus banner came up, 0 when none is up
    bool GameLoaded = false; // the resume offer was made
    bool GameLoading = false;
    bool GameSaving = false;
    TDataRec DataRec;
    // The player's choices of pace and motion, taken into the rules from the next question.
    PlaySettings Settings;
    // The standard rules at the player's pace: what a round pushed beside the game is built with.
    // Every way of playing takes the pace again as each question is posed.
    PlayRules rulesNow() const { return PlayRules{}.withPace(Settings.pace); }
    // Settings has changed. On the title screen, where nothing is being answered, the title
    // word keeps still or flies again at once; otherwise the next question takes it.
    void settingsChanged();

    // ---- the ways of playing ----
    // The one on top of the stack, which is played now.
    PlayMode& mode() { return *m_modes.back(); }
    const PlayMode& mode() const { return *m_modes.back(); }
    // The game at the bottom, under whatever is pushed over it.
    const PlayMode& game() const { return *m_modes.front(); }
    bool pushed() const { return m_modes.size() > 1; }
    // Sets the question in progress, the title and the look aside with the fireflies' places and
    // plays `mode` instead, with no click zone and no blinking, until it is popped.
    void push(std::unique_ptr<PlayMode> mode);
    // A fresh round in place of the one on top, with its own empty question.
    void replaceTop(std::unique_ptr<PlayMode> mode);
    // The way of playing on top ends; a question of it still being answered counts as skipped.
    // What was set aside is drawn again, by the path a resumed saved game takes; for a close
    // nothing is set moving.
    enum class Redraw { Moving, ForClosing };
    void pop(Redraw redraw);
    // The question being answered, if any, counts as skipped and is answered no more.
    void SkipQuestionOnShow();
    const StageLook& look() const { return m_look; }

    // ---- start-up ----
    // Of the saved record only the high score and the sound are taken at start; the rest waits
    // for the offer at the title's end.
    void ReadRecord();
    // The player's questions were loaded anew: none of them has been asked.
    void TuikaLoaded();
    void StartTitle();

    // ---- posing, answer entry, judging, the tick ----
    void Shutudai(); // the question button
    void SetMondai();
    // Whether a press at this point of the stage may take a firefly.
    bool PressCounts(float x, float y) const;
    // A press on firefly f at (x, y) of the stage.
    void PressFirefly(int f, float x, float y);
    void Undo();
    void Hint();
    // The hint button is enabled exactly while the way of playing lets a hint be used.
    void ShowHintButton();
    void Judge();
    void DoFuseikai();
    void ShowSeikaiBun();
    // Shows and plays what a step of the way of playing returned: the one place that does so.
    void Present(const PlayOutcome& outcome);
    void Tick();
    // Tells the player that 出題 starts the play.
    void ShowStartMessage();
    static QString startMessage() { return QStringLiteral("[出題]ボタンを押せば始まります。"); }
    // A question is being answered and letters may be taken.
    bool answering() const { return Round.Kaitochu && !Title && !m_paused; }
    // Flight legs chain on the title screen and while the way of playing lets fireflies fly, but
    // not while a game is saved or restored.
    bool legsChain() const { return firefliesMove() && !GameLoading && !GameSaving; }
    // The title word flies, and the letters while the way of playing lets them, unless the
    // player keeps the stage still.
    FireflyMotion fireflyMotion() const {
        return Title ? Game.Rules.motionWhen(true) : mode().fireflyMotion();
    }
    bool firefliesMove() const { return fireflyMotion() == FireflyMotion::Flying; }
    // Everything of the last question leaves the stage.
    void clearStage();
    void enableButton(StageButton button, bool enabled);

    // ---- a rest ----
    // The question being answered rests: its countdown holds with the time it has left, its
    // letters are hidden, and nothing is taken, hinted, taken back or posed until the player goes
    // on. Nothing happens while no question is being answered.
    void pause();
    void goOn();
    void togglePause() { m_paused ? goOn() : pause(); }
    bool paused() const { return m_paused; }
    // The pause button is enabled exactly while a question is being answered, resting or not.
    void ShowPauseButton();

    // ---- the counters ----
    void ShowSeikaiCount() { showCounter(Counter::Seikai); }
    void ShowRenzokuSeikaiCount() { showCounter(Counter::RenzokuSeikai); }
    void ShowFuseikaiCount() { showCounter(Counter::Fuseikai); }
    void ShowScore() { showCounter(Counter::Score); }
    void ShowHighScore() { showCounter(Counter::HighScore); }
    void ShowHintCount() { showCounter(Counter::Hint); }
    void ShowTimeCount() { showCounter(Counter::Time); }
    void StopFuseikaiBlink() { setBlinking(false); }

    // ---- saving and resuming ----
    // Whether a file that could not be written is told with a box.
    enum class SaveFailures { Shown, Quiet };
    void CloseQuery();
    void SaveGame(SaveFailures failures = SaveFailures::Shown);
    // Saves as closing does, without closing and without a box.
    void SaveForSessionEnd();
    // The title, a game over and a game clear leave nothing to save.
    bool hasGameToSave() const { return !mode().ended() && !Title; }
    void GameToDataRec(TDataRec& rec) const;
    void DataRecToGame(const TDataRec& rec);
    void OfferResume();
    // The texts a restore needs from the settings file, read and checked before anything changes.
    struct ResumeTexts {
        QString yomi;     // reading of the saved question
        QString seikai;   // written form, for an additional question no longer loaded
        QString kaitoran; // letters in the answer row
    };
    bool ReadResumeTexts(ResumeTexts& texts) const;
    void LoadGame(const ResumeTexts& texts);
    // False for a record that cannot be restored safely (a damaged or foreign file).
    static bool IsRestorable(const TDataRec& rec, const PlayRules& rules);

signals:
    // A question is done with: judged, timed out or skipped. Emitted before the counters move.
    void answerSettled(int32_t mondaiNo, AnswerResult result);
    // The next question opens a new game after a game over or a clear.
    void gameStarted();
    // A round played beside the game has come to its end (its last answer is on show).
    void roundOver();
    // The game is over or cleared (its last answer is on show).
    void gameEnded();
    // The window is about to save and close.
    void closing();
    // A hint was given while a question was being answered: it is that question's.
    void hintOnQuestion();
    // The game was saved, or a saved game was taken up again.
    void gameSaved();
    void gameResumed();

private:
    struct SetAside {
        QuestionRound round;
        bool title = false;
        StageLook look;
        FireflyPlaces fireflies;
    };

    // The player's choices go into the game's rules; a round pushed over it follows them.
    void takeSettings();
    void showCounter(Counter counter);
    void setCounter(Counter counter, const QString& text);
    void setBlinking(bool on);
    void showClickZone(bool shown);
    void showMessage(const QString& text);
    void hideMessage();
    void hidePicture();
    // The look, drawn whole: after a pop, and on a resumed game for what it changes.
    void drawLook(const StageLook& look, bool moving);

    StageScreen& m_screen;
    Services& m_services;
    QuestionCatalogue& m_catalogue;
    const PlayerFolder m_folder;
    std::vector<std::unique_ptr<PlayMode>> m_modes;
    std::vector<SetAside> m_setAside;
    StageLook m_look;
    bool m_paused = false;
};
