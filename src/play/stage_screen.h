#pragma once
// What the play asks of the window it is shown in: show and play the outcome of a step, lay a
// reading on the fireflies, take one into the answer row and give it back, the buttons, the
// counters, the pictures and the title. The window implements it; tests put a fake in its place.
// Every call says what to show; the play keeps what it has shown (StageLook).
#include "game/play_mode.h"
#include "platform/firefly_count.h"

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>

// A firefly as a saved game keeps it: where it is, whether it sits in the answer row, and where
// it goes back to from there.
struct FireflyPlace {
    float x = 0;
    float y = 0;
    bool onRow = false;
    float oldX = 0;
    float oldY = 0;
    bool operator==(const FireflyPlace&) const = default;
};
using FireflyPlaces = std::array<FireflyPlace, FireflyCount>;

enum class StageButton { Shutudai, Hint, Undo, Tuika, Pause };
inline constexpr int StageButtonCount = 5;
inline constexpr int CounterCount = 7; // the Counter enumerators

class StageScreen {
public:
    virtual ~StageScreen() = default;

    // The look of a step: its effect, picture, background, click zone, counter texts, blinking
    // and message, in that order. Saving and the end of a round are the play's own business.
    virtual void present(const PlayOutcome& outcome) = 0;
    virtual void setCounter(Counter counter, const QString& text) = 0;
    virtual void setBlinking(bool on) = 0;
    // Whether anything on the stage moves by itself from now on: when still, a counter that
    // warns is marked steadily instead of blinking.
    virtual void setStill(bool still) = 0;
    virtual void showClickZone(bool shown) = 0;
    virtual void showBackground(const QString& name) = 0; // a file of Data/
    virtual void enableButton(StageButton button, bool enabled) = 0;

    // The picture over the stage: an event's (a file of Data/), or the title's with its credit.
    virtual void showPicture(const PlayOutcome::Picture& picture) = 0;
    virtual void showTitlePicture() = 0;
    virtual void hidePicture() = 0;
    virtual void showCredit(bool shown) = 0; // the makers' name under the title
    virtual void hideTitle() = 0;            // the picture and the credit
    virtual void raiseTitle() = 0;           // above the fireflies, which are made after them
    // The written form of the question under the picture, with what rides on it.
    virtual void showWritten(const QString& written) = 0;
    virtual void hideWritten() = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual void hideMessage() = 0;
    // The message moves under the written form's place, above everything: once, at the title's end.
    virtual void placeMessageUnderWritten() = 0;

    virtual void playEffect(SoundEffect effect) = 0;
    virtual void speakQuestion(int32_t mondaiNo) = 0;
    // What was just shown is painted before anything that may hold the thread (speech).
    virtual void paintNow() = 0;
    virtual bool soundOn() const = 0;
    virtual void setSoundOn(bool on) = 0;

    // The half-second tick of the play stops and starts again (a save, a restore).
    virtual void stopTicking() = 0;
    virtual void startTicking() = 0;

    // The fireflies. Firefly j carries letter j of the reading.
    // Every flight and breath stops; none starts a new leg by itself.
    virtual void stopFireflies() = 0;
    // Only the flights stop: the fireflies stay where they are.
    virtual void stopFlights() = 0;
    // The first `count` letters of `reading` on fireflies at new random places, the rest hidden,
    // moving as `motion` says: flying ones breathe and set off.
    virtual void layLetters(const QString& reading, int count, FireflyMotion motion) = 0;
    // Firefly f into slot `slot` of a row of `rowSize` letters, and back to where it came from.
    virtual void takeIntoRow(int firefly, int slot, int rowSize) = 0;
    virtual void giveBack(int firefly, FireflyMotion motion) = 0;
    virtual FireflyPlaces fireflyPlaces() const = 0;
    // The far corner of the flight area: free fireflies are kept inside it in a saved game.
    virtual QPointF flightEdge() const = 0;
    // The fireflies as a saved game or a game set aside had them, carrying `reading`: those in
    // the row settle there, the others move as `motion` says.
    virtual void placeFireflies(const FireflyPlaces& places, const QString& reading, int count,
                                FireflyMotion motion) = 0;
    // Everything of the last question leaves the stage: its fireflies, written form and picture.
    virtual void clearStage() = 0;
    // The rest panel over the flight area, hiding every letter, and taken away again; the
    // counters stay in sight.
    virtual void showPause(bool shown) = 0;
};
