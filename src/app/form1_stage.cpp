// The window as the play's stage: what the play controller asks of it, done with the controls.
#include "app/form1.h"

#include "app/pause_panel.h"
#include "input/keyboard_play.h"

#include "game/placement.h"

#include "platform/event_pump.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/glow_effect.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/picture_scale.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "platform/text_control.h"

#include <QCheckBox>
#include <QTimer>

// Goes by the single UTF-16 unit: the four small hiragana get indigo, and everything else, a null
// QChar included, falls through to pink. placeFireflies relies on that for a firefly without a
// letter.
QColor TForm1::MojiColour(QChar c) {
    switch (c.unicode()) {
    case u'っ':
    case u'ゃ':
    case u'ゅ':
    case u'ょ':
        return QColor::fromRgba(0xFF4B0082); // indigo for the small letters that shape a sound
    default:
        return QColor::fromRgba(0xFFFF1493); // the fireflies' deep pink
    }
}

LabelControl* TForm1::CounterLabel(Counter counter) const {
    switch (counter) {
    case Counter::Seikai:
        return LblSeikaiCount;
    case Counter::RenzokuSeikai:
        return LblRenzokuSeikaiCount;
    case Counter::Fuseikai:
        return LblFuseikaiCount;
    case Counter::Score:
        return LblScore;
    case Counter::HighScore:
        return LblHighScore;
    case Counter::Hint:
        return LblHintCount;
    case Counter::Time:
        return LblTimeCount;
    }
    // Reached only by a value that no case names; callers use the result without a null check, so
    // some label has to come back.
    return LblTimeCount;
}

FaceButton* TForm1::Button(StageButton button) const {
    switch (button) {
    case StageButton::Shutudai:
        return BtnShutudai;
    case StageButton::Hint:
        return BtnHint;
    case StageButton::Undo:
        return BtnUndo;
    case StageButton::Tuika:
        return BtnTuikaMondai;
    case StageButton::Pause:
        return BtnPause;
    }
    return BtnShutudai;
}

void TForm1::ShowEventPicture(const QString& name, float angle, uint32_t glowArgb) {
    // Noted before the load, so it holds the name asked for even when the file is missing and the
    // old picture stays.
    EventPictureName = name;
    ImgTitle->loadPicture(PicturePath(name), devicePixelRatio());
    ImgTitle->setRotationAngle(angle);
    GlowEffectTitle->setGlowColor(QColor::fromRgba(glowArgb));
    ImgTitle->prepareAhead();
    ImgTitle->setVisible(true);
}

void TForm1::LoadHaikei(const QString& name) {
    View->loadBackgroundPicture(PicturePath(name));
}

// Applies only what the outcome fills in: an empty optional leaves that part of the stage as it
// was, and Blink::Keep does the same for the warning.
void TForm1::present(const PlayOutcome& out) {
    if (out.effect) PlayEffect(*out.effect);
    if (out.picture) showPicture(*out.picture);
    if (out.background) LoadHaikei(*out.background);
    if (out.clickZone) RectClickZone->setVisible(*out.clickZone);
    for (const auto& [counter, text] : out.counters)
        CounterLabel(counter)->setText(text);
    switch (out.blink) {
    case PlayOutcome::Blink::Keep:
        break;
    case PlayOutcome::Blink::Start:
        setBlinking(true);
        break;
    case PlayOutcome::Blink::Stop:
        setBlinking(false);
        break;
    }
    if (out.message) showMessage(*out.message);
}

void TForm1::setCounter(Counter counter, const QString& text) {
    CounterLabel(counter)->setText(text);
}

// The warning has two forms and shows one at a time. On a moving stage the label's animation runs
// and the box is hidden; on a still stage the box shows and the animation is stopped. Switching
// off clears both.
void TForm1::setBlinking(bool on) {
    FuseikaiWarns = on;
    RectFuseikaiMark->setVisible(on && StillStage);
    if (on && !StillStage) {
        FloatAniFuseikaiCount->start();
        return;
    }
    FloatAniFuseikaiCount->stop();
    // The animation may have been stopped halfway through a fade, so the label is put back to full
    // opacity.
    LblFuseikaiCount->setOpacityValue(1);
}

void TForm1::setStill(bool still) {
    // An unchanged value returns here, so a warning already blinking is not started again. The new
    // value must be stored before setBlinking, which reads it to choose the form.
    if (still == StillStage) return;
    StillStage = still;
    // A warning on show changes its look at once.
    if (FuseikaiWarns) setBlinking(true);
}

void TForm1::showClickZone(bool shown) {
    RectClickZone->setVisible(shown);
}

void TForm1::showBackground(const QString& name) {
    LoadHaikei(name);
}

void TForm1::enableButton(StageButton button, bool enabled) {
    Button(button)->setEnabled(enabled);
}

void TForm1::showPicture(const PlayOutcome::Picture& picture) {
    ShowEventPicture(picture.name, picture.angle, picture.glowArgb);
    if (picture.raised) ImgTitle->bringToFront();
}

void TForm1::showTitlePicture() {
    // The title is an embedded picture and not a file of Data/, so no event picture's name may
    // linger here.
    EventPictureName.clear();
    ImgTitle->setPicture(PictureScale::embedded(QStringLiteral("title"), devicePixelRatio()));
    ImgTitle->setRotationAngle(TitleAngle);
    GlowEffectTitle->setGlowColor(TitleGlow);
    ImgTitle->prepareAhead();
    ImgTitle->setVisible(true);
}

void TForm1::hidePicture() {
    ImgTitle->setVisible(false);
}

void TForm1::showCredit(bool shown) {
    ImgLogo->setVisible(shown);
}

void TForm1::hideTitle() {
    ImgTitle->setVisible(false);
    ImgLogo->setVisible(false);
}

void TForm1::raiseTitle() {
    // The order counts: raised last, the credit lies over the picture.
    ImgTitle->bringToFront();
    ImgLogo->bringToFront();
}

void TForm1::showWritten(const QString& written) {
    LblSeikaiBun->setText(written);
    // Ten units below the picture's lower edge: a picture at 100 with height 200 puts the text at
    // 310. The place is worked out once per call, so a picture moved later does not take the text
    // along.
    LblSeikaiBun->setPositionY(ImgTitle->positionY() + ImgTitle->height() + 10);
    LblSeikaiBun->bringToFront();
    LblSeikaiBun->setVisible(true);
}

void TForm1::hideWritten() {
    LblSeikaiBun->setVisible(false);
}

void TForm1::showMessage(const QString& text) {
    LblMsg->setText(text);
    LblMsg->setVisible(true);
}

void TForm1::hideMessage() {
    LblMsg->setVisible(false);
}

void TForm1::placeMessageUnderWritten() {
    // The same gap as in showWritten plus the written form's height: picture at 100, height 200,
    // text 40 high, gives 350. The height is read now, so the written form has to be in place
    // before this call.
    LblMsg->setPositionY(ImgTitle->positionY() + ImgTitle->height() + 10 + LblSeikaiBun->height());
    LblMsg->bringToFront();
}

void TForm1::playEffect(SoundEffect effect) {
    PlayEffect(effect);
}

void TForm1::paintNow() {
    services.events.processPendingEvents();
}

bool TForm1::soundOn() const {
    return CheckBoxSound->isChecked();
}

void TForm1::setSoundOn(bool on) {
    CheckBoxSound->setChecked(on);
}

void TForm1::stopTicking() {
    Timer1->stop();
}

void TForm1::startTicking() {
    Timer1->start();
}

// Stops size and position for the whole pool, shown or hidden, but leaves the light pulsing;
// clearStage stops that as well.
void TForm1::stopFireflies() {
    for (Hotaru* h : Hotarus) {
        for (FloatAnimation* a : {h->FloatAniWidth, h->FloatAniHeight, h->FloatAniX, h->FloatAniY}) {
            a->stop();
            a->setEnabled(false);
        }
    }
}

void TForm1::stopFlights() {
    Hotarus.stopFlights();
}

// Lays a new question: the first `count` fireflies take one letter each, in reading order. `count`
// must not exceed the reading's length, since at(j) has no check for it, nor the size of the pool.
void TForm1::layLetters(const QString& reading, int count, FireflyMotion motion) {
    for (Hotaru* h : Hotarus) {
        // With a count of 5, fireflies 0 to 4 show and 5 to 39 are hidden, including those left
        // over from a longer question.
        h->RectHotaru->setVisible(h->index() < count);
        // Hidden ones too: nothing is left running on a still stage.
        if (motion == FireflyMotion::Still) h->keepStill();
    }

    // Taken once, so that the placing and the wandering below work with the same bounds.
    const HotaruLayout layout = Layout();
    const HotaruPlacement::Result placed = HotaruPlacement::place(
        count, layout.randomBound(Hotaru::Axis::X), layout.randomBound(Hotaru::Axis::Y), services.random);
    for (int j = 0; j < count; ++j) {
        Hotaru& h = Hotarus[j];
        h.TextMoji->setText(reading.mid(j, 1));
        h.TextMoji->setColor(MojiColour(reading.at(j)));
        // An earlier question's breathing may have stopped at another size, so each firefly starts
        // from the full 50 by 100.
        h.RectHotaru->setSize(50, 100);
        h.RectHotaru->setPosition(static_cast<float>(placed.places[j].x()),
                                  static_cast<float>(placed.places[j].y()));
        if (motion != FireflyMotion::Still) h.FloatAniLight->start();
        h.IsHotaruOnKaitoran = false;
    }
    // Still starts no animation, Flying starts them all, and any other motion keeps just the light
    // started above.
    if (motion != FireflyMotion::Flying) return;
    for (int k = 0; k < count; ++k) {
        Hotarus[k].startBreathing();
        Hotarus[k].startWandering(layout, services.random);
    }
}

void TForm1::takeIntoRow(int firefly, int slot, int rowSize) {
    // The layout is asked for afresh on each call, so the row is where the window has it now.
    Hotarus[firefly].takeIntoRow(slot, rowSize, Layout());
}

void TForm1::giveBack(int firefly, FireflyMotion motion) {
    Hotarus[firefly].returnFromRow(motion, Layout(), services.random);
}

// Records the whole pool, hidden fireflies too, indexed by firefly number; placeFireflies reads it
// back by the same index.
FireflyPlaces TForm1::fireflyPlaces() const {
    FireflyPlaces places;
    for (int i = 0; i < HotaruCount; ++i) {
        const Hotaru& h = Hotarus[i];
        // The values fill the place in order: x, y, on the row, old x, old y. A change in the
        // order of its fields must be matched here.
        places[static_cast<size_t>(i)] = {h.RectHotaru->positionX(), h.RectHotaru->positionY(),
                                          h.IsHotaruOnKaitoran, h.HotaruOldPosX, h.HotaruOldPosY};
    }
    return places;
}

QPointF TForm1::flightEdge() const {
    const HotaruLayout layout = Layout();
    return {layout.flightEdge(Hotaru::Axis::X), layout.flightEdge(Hotaru::Axis::Y)};
}

// Puts back what fireflyPlaces recorded. The first pass restores position and row state for the
// whole pool; the second chooses each firefly's animations from that state, so it has to come
// after.
void TForm1::placeFireflies(const FireflyPlaces& places, const QString& reading, int count,
                            FireflyMotion motion) {
    const HotaruLayout layout = Layout();
    for (Hotaru* h : Hotarus) {
        const int i = h->index();
        const FireflyPlace& p = places[static_cast<size_t>(i)];
        h->RectHotaru->setPosition(p.x, p.y);
        h->IsHotaruOnKaitoran = p.onRow;
        h->HotaruOldPosX = p.oldX;
        h->HotaruOldPosY = p.oldY;
    }
    // Fireflies in the row keep their places; the others pulse, and breathe and fly off when
    // flying, as a posed question's do, or keep still.
    for (Hotaru* h : Hotarus) {
        const int i = h->index();
        if (i >= count) {
            h->RectHotaru->setVisible(false);
            if (motion == FireflyMotion::Still) h->keepStill();
            continue;
        }
        h->RectHotaru->setVisible(true);
        // Unlike layLetters, this accepts a reading shorter than `count`: with 5 letters and a
        // count of 6, the sixth firefly is shown with no letter.
        const QString letter = i < reading.size() ? QString(reading[i]) : QString();
        h->TextMoji->setText(letter);
        h->TextMoji->setColor(MojiColour(letter.isEmpty() ? QChar() : letter[0]));
        // Tested before the motion, so a firefly in the row is settled there whatever the motion
        // and never starts to wander.
        if (h->IsHotaruOnKaitoran) {
            h->settleInRow(layout);
            continue;
        }
        if (motion == FireflyMotion::Still) {
            h->keepStill();
            continue;
        }
        h->FloatAniLight->start();
        // Here only the light pulses. Breathing is stopped and the size set back to 50 by 100, as
        // it could otherwise freeze in mid-breath.
        if (motion != FireflyMotion::Flying) {
            h->FloatAniWidth->stop();
            h->FloatAniHeight->stop();
            h->RectHotaru->setWidth(50);
            h->RectHotaru->setHeight(100);
            continue;
        }
        h->startBreathing();
        h->startWandering(layout, services.random);
    }
}

// Leaves no firefly visible or animated, whatever the motion was. The row flags and letters stay
// as they are until the next layLetters or placeFireflies overwrites them.
void TForm1::clearStage() {
    for (Hotaru* h : Hotarus) {
        for (FloatAnimation* anim : {h->FloatAniWidth, h->FloatAniHeight, h->FloatAniX, h->FloatAniY}) {
            anim->stop();
            anim->setEnabled(false);
        }
        h->FloatAniLight->stop();
        h->RectHotaru->setVisible(false);
    }
    // The meaning and the furigana ride on the written form and go with it.
    LblSeikaiBun->setVisible(false);
    // Only the picture goes; the credit keeps its state, where hideTitle hides both.
    ImgTitle->setVisible(false);
}

// Hides what is visible and remembers exactly that, so going on does not reveal fireflies the
// question never used: with 7 of 40 showing and no click zone, the list holds 7. A call that
// changes nothing returns early.
void TForm1::showPause(bool shown) {
    if (shown == PanelPause->isVisible()) return;
    if (shown) {
        // Romaji half typed is forgotten: the letters it was for are out of sight.
        Keyboard->clearPending();
        // The panel lies under every moving item: what would show over it is hidden.
        for (Hotaru* h : Hotarus)
            if (h->RectHotaru->isVisible()) HiddenForPause << h->RectHotaru;
        if (RectClickZone->isVisible()) HiddenForPause << RectClickZone;
        // Hiding waits until the list is complete, as visibility is what decides who goes on it.
        for (Control* c : HiddenForPause)
            c->setVisible(false);
        // A round pushed over the game ends itself with Escape: there Pause goes on.
        PanelPause->setKeyName(Play->pushed() ? QStringLiteral("Pause") : QStringLiteral("Esc"));
    } else {
        for (Control* c : HiddenForPause)
            c->setVisible(true);
        // Without this the next pause would add to the old list, and going on would bring back
        // fireflies hidden since.
        HiddenForPause.clear();
    }
    PanelPause->setVisible(shown);
}
