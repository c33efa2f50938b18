#pragma once
// A stage that records what the play asked of it, for tests of the play without a window.
#include "play/stage_screen.h"

#include <QStringList>
#include <map>
#include <optional>

class FakeStageScreen final : public StageScreen {
public:
    std::map<Counter, QString> counters;
    std::array<bool, StageButtonCount> buttons{};
    bool blinking = false;
    bool clickZone = false;
    QString background;
    std::optional<PlayOutcome::Picture> picture; // the event picture last shown
    bool pictureShown = true;
    bool titlePicture = true;
    bool credit = true;
    std::optional<QString> written;
    std::optional<QString> message;
    QStringList effects; // in the order played
    QList<int32_t> spoken;
    bool sound = true;
    bool ticking = true;
    QString letters; // the reading last laid, as far as it went
    int laidCount = 0;
    bool flying = false;
    FireflyMotion motion = FireflyMotion::Pulsing; // of the letters last laid or placed
    FireflyMotion givenBackMotion = FireflyMotion::Pulsing;
    bool still = false;
    FireflyPlaces places{};
    bool pausePanel = false;
    QStringList calls; // one word per call, in order

    bool button(StageButton b) const { return buttons[static_cast<size_t>(b)]; }

    void present(const PlayOutcome& out) override {
        calls << "present";
        if (out.effect) playEffect(*out.effect);
        if (out.picture) showPicture(*out.picture);
        if (out.background) background = *out.background;
        if (out.clickZone) clickZone = *out.clickZone;
        for (const auto& [c, text] : out.counters)
            counters[c] = text;
        if (out.blink != PlayOutcome::Blink::Keep) blinking = out.blink == PlayOutcome::Blink::Start;
        if (out.message) message = *out.message;
    }
    void setCounter(Counter c, const QString& text) override { counters[c] = text; }
    void setBlinking(bool on) override { blinking = on; }
    void setStill(bool on) override { still = on; }
    void showClickZone(bool shown) override { clickZone = shown; }
    void showBackground(const QString& name) override { background = name; }
    void enableButton(StageButton b, bool enabled) override { buttons[static_cast<size_t>(b)] = enabled; }
    void showPicture(const PlayOutcome::Picture& p) override {
        picture = p;
        titlePicture = false;
        pictureShown = true;
    }
    void showTitlePicture() override {
        picture.reset();
        titlePicture = pictureShown = true;
    }
    void hidePicture() override { pictureShown = false; }
    void showCredit(bool shown) override { credit = shown; }
    void hideTitle() override { pictureShown = credit = false; }
    void raiseTitle() override { calls << "raiseTitle"; }
    void showWritten(const QString& w) override { written = w; }
    void hideWritten() override { written.reset(); }
    void showMessage(const QString& text) override { message = text; }
    void hideMessage() override { message.reset(); }
    void placeMessageUnderWritten() override { calls << "placeMessage"; }
    void playEffect(SoundEffect effect) override { effects << QString::number(static_cast<int>(effect)); }
    void speakQuestion(int32_t n) override { spoken << n; }
    void paintNow() override { calls << "paint"; }
    bool soundOn() const override { return sound; }
    void setSoundOn(bool on) override { sound = on; }
    void stopTicking() override { ticking = false; }
    void startTicking() override { ticking = true; }
    void stopFireflies() override { calls << "stopFireflies"; }
    void stopFlights() override { calls << "stopFlights"; }
    void layLetters(const QString& reading, int count, FireflyMotion m) override {
        letters = reading.left(count);
        laidCount = count;
        motion = m;
        flying = m == FireflyMotion::Flying;
        for (int i = 0; i < count; ++i)
            places[static_cast<size_t>(i)] = {float(10 * i), float(5 * i), false, 0, 0};
    }
    void takeIntoRow(int f, int slot, int) override {
        FireflyPlace& p = places[static_cast<size_t>(f)];
        p.oldX = p.x;
        p.oldY = p.y;
        p.onRow = true;
        p.x = float(30 * slot);
        p.y = 480;
    }
    void giveBack(int f, FireflyMotion m) override {
        givenBackMotion = m;
        FireflyPlace& p = places[static_cast<size_t>(f)];
        p = {p.oldX, p.oldY, false, p.oldX, p.oldY};
    }
    FireflyPlaces fireflyPlaces() const override { return places; }
    QPointF flightEdge() const override { return {705, 325}; }
    void placeFireflies(const FireflyPlaces& p, const QString& reading, int count, FireflyMotion m) override {
        calls << "placeFireflies";
        places = p;
        letters = reading.left(count);
        laidCount = count;
        motion = m;
        flying = m == FireflyMotion::Flying;
    }
    void clearStage() override {
        calls << "clearStage";
        written.reset();
        pictureShown = false;
        laidCount = 0;
    }
    void showPause(bool shown) override {
        calls << (shown ? "showPause" : "hidePause");
        pausePanel = shown;
    }
};
