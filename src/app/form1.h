#pragma once
// The main window: its controls, the 40 fireflies and the wiring of the rooms. The play runs in
// a PlayController (play/) with the game's state and the ways of playing; the window is its
// stage (StageScreen): it shows what the play asks, and its handlers forward presses, keys and
// ticks to it.
#include "catalogue/question_catalogue.h"
#include "platform/player_folder.h"
#include "platform/services.h"
#include "play/play_controller.h"
#include "play/stage_screen.h"
#include "sprites/hotaru.h"

#include <QColor>
#include <QList>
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
class PauseKeys;
class PausePanel;
class PlayerButton;
class FuriganaCaption;
class MeaningCaption;
class RectangleControl;
class RoundRectControl;
class StageView;
class TextControl;
class TForm2;
class AnswerRecorder;
class CollectionLauncher;
class SettingsLauncher;
class HistoryStore;
class PracticeSession;
class ReviewFitter;
class ReviewSession;

class TForm1 : public QWidget, public StageScreen {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 755;
    static constexpr int ClientHeight = 600;
    static constexpr int HotaruCount = HotaruPool::Count;
    static constexpr float TitleAngle = 20; // the title picture leans, glowing gold
    static inline const QColor TitleGlow{0xFF, 0xD7, 0x00};

    // Every file the player keeps (the saved game, the settings, their questions, the history) is
    // read from and written to `playerFolder`, found once by the caller; nothing here finds it again.
    TForm1(Services& services, PlayerFolder playerFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    Services& services;
    const PlayerFolder playerFolder;

    // ---- controls ----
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
    // On a still stage the wrong answers' warning: a dark box behind the label, which stays whole.
    RoundRectControl* RectFuseikaiMark = nullptr;
    RectangleControl* Rectangle1 = nullptr;
    LabelControl* LblHintCount = nullptr;
    LabelControl* LblScore = nullptr;
    LabelControl* LblHighScore = nullptr;
    QTimer* Timer1 = nullptr;
    LabelControl* LblTimeCount = nullptr;
    LabelControl* LblMsg = nullptr;
    RectangleControl* RectClickZone = nullptr;
    FaceButton* BtnZukan = nullptr; // left of the button bar
    FaceButton* BtnSettei = nullptr; // the bottom-left corner, left of BtnZukan
    FaceButton* BtnPause = nullptr; // in the corner left of 図鑑, above BtnSettei
    PlayerButton* BtnPlayer = nullptr; // who plays, above BtnPause; opens the list of players
    PausePanel* PanelPause = nullptr; // over the flight area while the play rests
    HotaruPool Hotarus;
    QString EventPictureName; // the file last asked of ShowEventPicture

    // ---- the rooms it wires ----
    QuestionCatalogue Catalogue; // the editor, the collection, speech and the history read it in place
    PlayController* Play = nullptr;
    TForm2* Form2 = nullptr;
    MeaningCaption* Meaning = nullptr;         // the saying's meaning under the written form
    FuriganaCaption* KanjiReadings = nullptr;  // small kana over the written form's kanji
    KeyboardPlay* Keyboard = nullptr;          // letters and the buttons' keys typed in the window
    PauseKeys* Pausing = nullptr;              // Escape and Pause
    std::unique_ptr<HistoryStore> History;
    AnswerRecorder* Recorder = nullptr;
    CollectionLauncher* Collection = nullptr;
    SettingsLauncher* Settei = nullptr; // the settings window, its file and the volumes
    ReviewSession* Review = nullptr;
    PracticeSession* Practice = nullptr;
    ReviewFitter* Fitter = nullptr;
    QString Folda; // program folder, ends with '/'

    // ---- start-up and closing ----
    void FormCreate();
    // Always leaves CanClose true: the window always closes.
    void FormCloseQuery(bool& CanClose);
    // The session manager's request before a logout: the game in progress is saved as closing
    // saves it, but the window stays and plays on, since the logout may still be cancelled.
    // No box may come up then: a failure is told by the close that follows.
    void SaveForSessionEnd();
    QString PicturePath(const QString& name) const; // Folda + "Data/" + name

    // ---- the handlers: each forwards to the play ----
    void BtnShutudaiClick();
    void HotaruMouseDown(Control* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X,
                         float Y);
    void BtnUndoClick();
    void BtnHintClick();
    void Timer1Timer();
    void BtnTuikaMondaiClick();

    // ---- how the stage is drawn ----
    // The flight area and answer row as the window's layout gives them now.
    HotaruLayout Layout() const;
    static QColor MojiColour(QChar c); // a firefly's letter colour
    LabelControl* CounterLabel(Counter counter) const;
    FaceButton* Button(StageButton button) const;
    // Loads the picture into ImgTitle, turns it, colours its glow and shows it. A missing file
    // leaves the current picture.
    void ShowEventPicture(const QString& name, float angle, uint32_t glowArgb);
    // A missing file leaves the current background.
    void LoadHaikei(const QString& name);

    // ---- sound ----
    void PlayEffect(SoundEffect effect); // only while CheckBoxSound is ticked
    void SpeakMondai();                   // speaks the question on show when sound is on
    void PreloadEffects();                // loads every effect of Data/ so the first one starts at once
    void PrepareSound();                  // effects and speech made ready, once, after the first frame

    // ---- StageScreen ----
    void present(const PlayOutcome& outcome) override;
    void setCounter(Counter counter, const QString& text) override;
    void setBlinking(bool on) override;
    void setStill(bool still) override;
    void showClickZone(bool shown) override;
    void showBackground(const QString& name) override;
    void enableButton(StageButton button, bool enabled) override;
    void showPicture(const PlayOutcome::Picture& picture) override;
    void showTitlePicture() override;
    void hidePicture() override;
    void showCredit(bool shown) override;
    void hideTitle() override;
    void raiseTitle() override;
    void showWritten(const QString& written) override;
    void hideWritten() override;
    void showMessage(const QString& text) override;
    void hideMessage() override;
    void placeMessageUnderWritten() override;
    void playEffect(SoundEffect effect) override;
    void speakQuestion(int32_t mondaiNo) override;
    void paintNow() override;
    bool soundOn() const override;
    void setSoundOn(bool on) override;
    void stopTicking() override;
    void startTicking() override;
    void stopFireflies() override;
    void stopFlights() override;
    void layLetters(const QString& reading, int count, FireflyMotion motion) override;
    void takeIntoRow(int firefly, int slot, int rowSize) override;
    void giveBack(int firefly, FireflyMotion motion) override;
    FireflyPlaces fireflyPlaces() const override;
    QPointF flightEdge() const override;
    void placeFireflies(const FireflyPlaces& places, const QString& reading, int count,
                        FireflyMotion motion) override;
    void clearStage() override;
    void showPause(bool shown) override;

signals:
    // The player's button was pressed: the list of players is the caller's to show.
    void playersRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Minimised or hidden, the window rests the question being answered.
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool SoundPrepared = false;
    QList<Control*> HiddenForPause; // what the panel hides, to be shown again
    bool FuseikaiWarns = false; // the wrong answers' counter warns, blinking or marked
    bool StillStage = false;
    void CreateControls();
    void CreateHotaru();
    QGraphicsProxyWidget* Embed(QWidget* widget, Control* parent, float x, float y, float w, float h);
};
