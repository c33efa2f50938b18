// Posing a question: the question button and the laying out of a reading on the fireflies.
#include "app/form1.h"

#include "game/placement.h"
#include "platform/clock.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/text_control.h"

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

void TForm1::BtnShutudaiClick() {
    ImgTitle->setVisible(false);
    ImgLogo->setVisible(false);
    Title = false;
    LblMsg->setVisible(false);
    BtnTuikaMondai->setEnabled(false);

    const bool skipping = Round.Kaitochu;
    if (skipping) emit answerSettled(Round.MondaiNo, AnswerResult::Skipped);
    if (Mode->startsNewGame()) emit gameStarted();
    Present(Mode->beforePosing(skipping));

    SetMondai();

    Round.limitTime(Mode->timePerLetter());
    // After a skip the new question's time counts from when the skipped one was posed, and its
    // hint flag carries over.
    if (!Round.Kaitochu) {
        Mode->countdownStarted();
        Round.startCountdown(services.clock.milliseconds());
        Round.Kaitochu = true;
    }

    Present(Mode->afterPosing(services.random));
    ShowHintButton();
}

void TForm1::SetMondai() {
    for (Hotaru* h : Hotarus) {
        // On the title screen and from stage 2 a stopped flight may start a new leg through its
        // finish event; the letter fireflies get their own legs below.
        for (FloatAnimation* a : {h->FloatAniWidth, h->FloatAniHeight, h->FloatAniX, h->FloatAniY}) {
            a->stop();
            a->setEnabled(false);
        }
    }
    Round.HotaruNoOnKaitoran.fill(-1);

    if (!Title) {
        const int32_t n = Mode->nextQuestion(services.random);
        Round.pose(n, Catalogue.MondaiYomi(n));
    }
    const QString& reading = Round.ShutudaiBun;
    const int count = std::min<int>(Round.ShutudaiMojiCount, HotaruCount);

    for (Hotaru* h : Hotarus)
        h->RectHotaru->setVisible(h->index() < count);

    const HotaruLayout layout = Layout();
    const HotaruPlacement::Result placed = HotaruPlacement::place(
        count, layout.randomBound(Hotaru::Axis::X), layout.randomBound(Hotaru::Axis::Y), services.random);
    for (int j = 0; j < count; ++j) {
        Hotaru& h = Hotarus[j];
        h.TextMoji->setText(reading.mid(j, 1));
        h.TextMoji->setColor(MojiColour(reading.at(j)));
        h.RectHotaru->setSize(50, 100);
        h.RectHotaru->setPosition(static_cast<float>(placed.places[j].x()), static_cast<float>(placed.places[j].y()));
        h.FloatAniLight->start();
        h.IsHotaruOnKaitoran = false;
    }

    if (Title || Mode->firefliesFly()) {
        for (int k = 0; k < count; ++k) {
            Hotarus[k].startBreathing();
            Hotarus[k].startWandering(layout, services.random);
        }
    }

    Round.KaitoranText.clear();
    BtnUndo->setEnabled(false); // an empty row has nothing to take back
    LblSeikaiBun->setVisible(false);
}
