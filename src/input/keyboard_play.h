#pragma once
#include "input/romaji_converter.h"

#include <QObject>
#include <QString>
#include <functional>

class AnimationClock;
class Control;
class Hotaru;
class HotaruPool;
class PendingRomaji;
class QGraphicsView;
class QKeyEvent;
struct HotaruLayout;

// What keyboard play reads of the game: the fireflies, and a few answers the window gives.
struct KeyboardStage {
    const HotaruPool* fireflies = nullptr;
    // A question is posed and waits for letters. Typed letters are not even looked at otherwise.
    std::function<bool()> answering;
    // Whether a press at this point of the stage can take a firefly (from stage 3 only inside
    // the click zone).
    std::function<bool(float x, float y)> takesPressAt;
    std::function<HotaruLayout()> layout;
    // Letters of the posed reading: the answer row's length.
    std::function<int()> rowSize;
};

// Plays by keyboard in the stage view: romaji typed on a plain keyboard, kana committed by an
// input method, and Latin letters for the English sayings. Each letter takes the lowest-numbered
// free firefly that bears it, by reporting it as pressed; the game then treats it exactly as a
// click. Enter, Backspace and the hint key ask for the buttons' actions.
//
// Space is a letter only while the posed saying has a space in it; otherwise it stays with the
// focused button or the sound check box.
class KeyboardPlay : public QObject {
    Q_OBJECT
public:
    // Neither romaji nor the built-in sayings use it; a "?" in a player's own reading is clicked.
    static constexpr char16_t HintKey = u'?';

    KeyboardPlay(QGraphicsView& view, KeyboardStage stage, AnimationClock& clock, QObject* parent = nullptr);

    // Forgets the romaji typed so far: the row was judged, taken back or a new question posed.
    void clearPending();

    const RomajiConverter& converter() const { return m_converter; }
    PendingRomaji* pendingText() const { return m_pending; }

signals:
    // The firefly a letter takes, and a point inside it in its own coordinates, to be handled
    // as a press there.
    void fireflyChosen(Control* firefly, float x, float y);
    void poseRequested();
    void undoRequested();
    void hintRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key was keyboard play's.
    bool keyPressed(const QKeyEvent& key);
    bool typed(QChar c);
    void committed(const QString& text);
    // Takes a firefly for each letter in turn; stops at the first the game does not take and
    // then returns false. `shownOnMiss` is what the pending text shakes with when no firefly
    // bears a letter.
    bool take(const QString& letters, const QString& shownOnMiss);
    Hotaru* freeFireflyWith(QChar letter) const;
    bool questionHas(QChar letter) const;
    bool latinQuestion() const;
    void showPending();

    QGraphicsView& m_view;
    KeyboardStage m_stage;
    RomajiConverter m_converter;
    PendingRomaji* m_pending;
};
