// Judging a full answer row, and showing what the play mode makes of an answer.
#include "app/form1.h"

#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/face_button.h"
#include "platform/float_animation.h"
#include "platform/image_control.h"
#include "platform/label_control.h"
#include "platform/shape_controls.h"

void TForm1::ShowSeikaiBun() {
    LblSeikaiBun->setText(Catalogue.MondaiSeikai(Round.MondaiNo));
    LblSeikaiBun->setPositionY(ImgTitle->positionY() + ImgTitle->height() + 10);
    LblSeikaiBun->bringToFront();
    LblSeikaiBun->setVisible(true);
}

void TForm1::Judge() {
    Round.Kaitochu = false;
    emit answerSettled(Round.MondaiNo, Round.right() ? AnswerResult::Right : AnswerResult::Wrong);
    BtnUndo->setEnabled(false);
    ShowHintButton();
    ShowSeikaiBun();
    // The written proverb is painted before it is spoken.
    services.events.processPendingEvents();
    SpeakMondai();

    Present(Mode->judged(Round.right()));
    Mode->judgingDone();
    BtnTuikaMondai->setEnabled(Mode->sideWindowsUsable());
}

void TForm1::DoFuseikai() {
    BtnUndo->setEnabled(false);
    ShowHintButton();
    ShowSeikaiBun();
    Present(Mode->missed());
}

void TForm1::Present(const PlayOutcome& out) {
    if (out.effect) PlayEffect(*out.effect);
    if (out.picture) {
        ShowEventPicture(out.picture->name, out.picture->angle, out.picture->glowArgb);
        if (out.picture->raised) ImgTitle->bringToFront();
    }
    if (out.bonusBanner) BonusTime = services.clock.milliseconds();
    if (out.background) LoadHaikei(*out.background);
    if (out.clickZone) RectClickZone->setVisible(*out.clickZone);
    for (const auto& [counter, text] : out.counters)
        CounterLabel(counter)->setText(text);
    switch (out.blink) {
    case PlayOutcome::Blink::Keep: break;
    case PlayOutcome::Blink::Start: FloatAniFuseikaiCount->start(); break;
    case PlayOutcome::Blink::Stop: StopFuseikaiBlink(); break;
    }
    if (out.message) {
        LblMsg->setText(*out.message);
        LblMsg->setVisible(true);
    }
    if (out.save) SaveGame();
    if (out.roundOver) emit roundOver();
}
