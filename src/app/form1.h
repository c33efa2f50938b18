#pragma once
// The main window: its controls, the 40 fireflies and the catalogue. The game's counters and rules
// live in GameState, the question being answered in QuestionRound, and what differs between ways
// of playing in a PlayMode; the window poses, takes presses and shows what the mode decides. Its
// handlers are defined room by room, in files that stay in their room's folder but are built into
// the window's library (hirari_window), not the room's:
//   app/       construction, layout, wiring the other rooms, start-up, closing, opening the
//              editor, effects and speech
//   sprites/   firefly construction, resize rule, flight legs
//   game/      counters, posing, answer entry, judging, clock and title
//   save/      saving and resuming
// The rooms' own classes are in the rooms' libraries, which cannot see this header.
// The state is public so that tests can set up and inspect any situation.
#include "catalogue/question_catalogue.h"
#include "game/game_state.h"
#include "game/play_mode.h"
#include "game/question_round.h"
#include "game/sound_effect.h"
#include "history/answer_result.h"
#include "platform/player_folder.h"
#include "platform/services.h"
#include "save/data_rec.h"
#include "sprites/hotaru.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QCheckBox;
class QGraphicsScene;
class QGraphicsProxyWidget;
class QTimer;
class Control;
class FaceButton;
class FloatAnimation;
class GlowEffect;
class ImageControl;
class KeyboardPlay;
class LabelControl;
class FuriganaCaption;
class MeaningCaption;
class RectangleControl;
class RoundRectControl;
class StageView;
class TextControl;
class TForm2;
class AnswerRecorder;
class CollectionLauncher;
class HistoryStore;
class ReviewSession;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 755;
    static constexpr int ClientHeight = 600;
    static constexpr int HotaruCount = HotaruPool::Count;

    // Every file the player keeps (the saved game, the settings, their questions, the history) is
    // read from and written to `playerFolder`, found once by the caller; nothing here finds it again.
    TForm1(Services& services, PlayerFolder playerFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    Services& services;
    const PlayerFolder playerFolder;

    // ---- controls (app/form1.cpp) ----
    QGraphicsScene* Scene = nullptr;
    StageView* View = nullptr;
    RectangleControl* RectHotaru1 = nullptr; // template firefly, never shown
    ImageControl* Image1 = nullptr;          // firefly body picture
    ImageControl* Image2 = nullptr;          // firefly light picture
    TextControl* Text1 = nullptr;
    RectangleControl* Rectangle3 = nullptr; // button bar
    FaceButton* BtnShutudai = nullptr;
    FaceButton* BtnHint = nullptr;
    FaceButton* BtnUndo = nullptr;
    FaceButton* BtnTuikaMondai = nullptr;
    RoundRectControl* RectSound = nullptr;
    QCheckBox* CheckBoxSound = nullptr;
    ImageControl* ImgTitle = nullptr;
    GlowEffect* GlowEffectTitle = nullptr;
    ImageControl* ImgLogo = nullptr;
    LabelControl* LblSeikaiBun = nullptr;
    RectangleControl* RectCount = nullptr;
    LabelControl* LblSeikaiCount = nullptr;
    LabelControl* LblRenzokuSeikaiCount = nullptr;
    LabelControl* LblFuseikaiCount = nullptr;
    FloatAnimation* FloatAniFuseikaiCount = nullptr;
    RectangleControl* Rectangle1 = nullptr;
    LabelControl* LblHintCount = nullptr;
    LabelControl* LblScore = nullptr;
    LabelControl* LblHighScore = nullptr;
    QTimer* Timer1 = nullptr;
    LabelControl* LblTimeCount = nullptr;
    LabelControl* LblMsg = nullptr;
    RectangleControl* RectClickZone = nullptr;
    TForm2* Form2 = nullptr;
    MeaningCaption* Meaning = nullptr; // the saying's meaning under the written form
    FuriganaCaption* KanjiReadings = nullptr; // small kana over the written form's kanji
    KeyboardPlay* Keyboard = nullptr;  // letters and the buttons' keys typed in the window

    // ---- answer history (history/) ----
    std::unique_ptr<HistoryStore> History;
    AnswerRecorder* Recorder = nullptr;

    // ---- proverb collection (collection/) ----
    FaceButton* BtnZukan = nullptr; // left of the button bar
    CollectionLauncher* Collection = nullptr;

    // ---- review round (review/) ----
    ReviewSession* Review = nullptr;

    // ---- fireflies (sprites/) ----
    HotaruPool Hotarus;

    // ---- folders ----
    QString Folda;     // program folder, ends with '/'
    QString DataFolda; // the player's folder, no trailing '/'

    // ---- the built-in and the player's questions (catalogue/) ----
    // The editor, the collection, speech and the history read its lists in place.
    QuestionCatalogue Catalogue;

    // ---- the game (game/): its counters and rules, the question being answered, the way of playing ----
    GameState Game;
    QuestionRound Round;
    std::unique_ptr<PlayMode> Mode;

    // ---- the screen's own state ----
    bool Title = false;          // the title screen: its word flies, nothing can be answered
    uint32_t TitleStartTime = 0;
    uint32_t BonusTime = 0;      // when the bonus banner came up, 0 when none is up
    bool GameLoaded = false;     // the resume offer was made
    bool GameLoading = false;
    bool GameSaving = false;
    TDataRec DataRec;

    // ---- app/ ----
    void FormCreate();
    // Always leaves CanClose true: the window always closes.
    void FormCloseQuery(bool& CanClose);
    QString PicturePath(const QString& name) const; // Folda + "Data/" + name

    // ---- sprites/ ----
    void CreateHotaru();
    void FloatAniXFinish(FloatAnimation* Sender);
    void FloatAniYFinish(FloatAnimation* Sender);
    // The flight area and answer row as the window's layout gives them now.
    HotaruLayout Layout() const;

    // ---- game/ ----
    void BtnShutudaiClick();
    void SetMondai();
    static QColor MojiColour(QChar c); // a firefly's letter colour
    void HotaruMouseDown(Control* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X,
                         float Y);
    void BtnUndoClick();
    void BtnHintClick();
    // The hint button is enabled exactly while the play mode lets a hint be used.
    void ShowHintButton();
    void Judge();
    void DoFuseikai();
    void ShowSeikaiBun(); // the written form of the current question, below the event picture
    // Shows and plays what a step of the play mode returned: the one place the window does so.
    void Present(const PlayOutcome& outcome);
    // Whether a press at this point of the stage may take a firefly: from stage 3 only inside the
    // click zone, edges included.
    bool PressCounts(float x, float y) const;
    void Timer1Timer();
    // Tells the player that 出題 starts the play: after the title, and on a resumed game with no
    // question being answered.
    void ShowStartMessage();

    // ---- save/ ----
    // Whether a file that could not be written is told with a box.
    enum class SaveFailures { Shown, Quiet };
    void SaveGame(SaveFailures failures = SaveFailures::Shown);
    // The session manager's request before a logout: the game in progress is saved as closing
    // saves it, but the window stays and plays on, since the logout may still be cancelled.
    // No box may come up then: a failure is told by the close that follows.
    void SaveForSessionEnd();
    // The game in progress into a record, and back; the restore leaves the screen to its caller.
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

    // ---- editor/ ----
    void BtnTuikaMondaiClick();

    // ---- sound/ ----
    void PlayEffect(SoundEffect effect); // only while CheckBoxSound is ticked
    void SpeakMondai();                   // speaks SpeakMoji[MondaiNo] when sound is on
    void PreloadEffects();                // loads every effect of Data/ so the first one starts at once
    void PrepareSound();                  // effects and speech made ready, once, after the first frame

    // ---- game/counters.cpp ----
    LabelControl* CounterLabel(Counter counter) const;
    void ShowSeikaiCount();
    void ShowRenzokuSeikaiCount();
    void ShowFuseikaiCount();
    void ShowScore();
    void ShowHighScore();
    void ShowHintCount();
    void ShowTimeCount();
    // Loads the picture into ImgTitle, turns it, colours its glow and shows it. A missing file
    // leaves the current picture.
    void ShowEventPicture(const QString& name, float angle, uint32_t glowArgb);
    QString EventPictureName; // the file last asked of ShowEventPicture
    // A missing file leaves the current background.
    void LoadHaikei(const QString& name);
    void StopFuseikaiBlink();

signals:
    // A question is done with: judged, timed out or skipped. Emitted before the counters move.
    void answerSettled(int32_t mondaiNo, AnswerResult result);
    // The next question opens a new game after a game over or a clear.
    void gameStarted();
    // A round played beside the game has come to its end (its last answer is on show).
    void roundOver();
    // The window is about to save and close.
    void closing();
    // A hint was given while a question was being answered: it is that question's.
    void hintOnQuestion();
    // The game was saved, or a saved game was taken up again.
    void gameSaved();
    void gameResumed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool SoundPrepared = false;
    void CreateControls();
    QGraphicsProxyWidget* Embed(QWidget* widget, Control* parent, float x, float y, float w, float h);
};
