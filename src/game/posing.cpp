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


namespace {
constexpr uint32_t GoldArgb = 0xFFFFD700;
} // namespace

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
    Bonus = false;
    BtnTuikaMondai->setEnabled(false);

    // Skip: no wrong answer, but the run of correct answers ends.
    if (Kaitochu) {
        emit answerSettled(MondaiNo, AnswerResult::Skipped);
        RenzokuSeikaiCount = 0;
        ShowRenzokuSeikaiCount();
    }

    // New game. The asked-question flags stay: the cycle of questions runs on across games.
    if (GameOver || GameClear) {
        emit gameStarted();
        LoadHaikei(QStringLiteral("Haikei0.jpg"));
        RectClickZone->setVisible(false);
        SeikaiCount = 0;
        RenzokuSeikaiCount = 0;
        FuseikaiCount = 0;
        Score = 0;
        ShowSeikaiCount();
        ShowRenzokuSeikaiCount();
        ShowFuseikaiCount();
        ShowScore();
        ShowHighScore();
        StopFuseikaiBlink();
        UseHintCount = 0;
        LblHintCount->setText(QStringLiteral("HINT:0010"));
    }

    // New stage: the state a stage clear leaves. The clear zeroed the counters without touching
    // their labels.
    if (SeikaiCount >= 10 && SeikaiCount % 10 == 0 && !Kaitochu && FuseikaiCount == 0) {
        if (SeikaiCount == 10) {
            LoadHaikei(QStringLiteral("Haikei1.jpg"));
        } else {
            LoadHaikei(QStringLiteral("Haikei2.jpg"));
            RectClickZone->setVisible(true);
        }
        StopFuseikaiBlink();
        ShowFuseikaiCount();
        ShowRenzokuSeikaiCount();
        LblHintCount->setText(QStringLiteral("HINT:0010"));
    }

    SetMondai();

    const uint32_t perLetter =
        SeikaiCount < 20 ? 5000u : static_cast<uint32_t>(5000 - 250 * (SeikaiCount - 19));
    KaitoLimitTime = static_cast<uint32_t>(ShutudaiMojiCount) * perLetter;

    // After a skip the new question's time counts from when the skipped one was posed, and its
    // hint flag carries over.
    if (!Kaitochu) {
        IsUseHint = false;
        KaitoStartTime = static_cast<int32_t>(services.clock.milliseconds());
        Kaitochu = true;
    }

    GameOver = false;
    GameClear = false;

    if ((FuseikaiCount == 3 && services.random.Random(20) == 0) ||
        (FuseikaiCount == 4 && services.random.Random(10) == 0)) {
        Bonus = true;
        PlayEffect(SoundEffect::Bonus);
        ShowEventPicture(QStringLiteral("Bonus.png"), 20, GoldArgb);
        BonusTime = services.clock.milliseconds();
    }

    if (UseHintCount < 10) BtnHint->setEnabled(true);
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
    HotaruNoOnKaitoran.fill(-1);

    if (!Title) {
        // Question numbers are drawn until one not yet asked in this cycle comes up.
        const int32_t total = BuiltinProverbCount + TuikaJukugos;
        if (TuikaShutudaiSumi.size() < TuikaJukugos) TuikaShutudaiSumi.resize(TuikaJukugos, false);
        for (;;) {
            MondaiNo = services.random.Random(total) + 1;
            if (MondaiNo < FirstTuikaNo) {
                if (ShutudaiSumi[MondaiNo]) continue;
                ShutudaiSumi[MondaiNo] = true;
                ++ShutudaiCount;
            } else {
                bool& asked = TuikaShutudaiSumi[MondaiNo - FirstTuikaNo];
                if (asked) continue;
                asked = true;
                ++TuikaShutudaiCount;
            }
            ShutudaiBun = MondaiYomi(MondaiNo);
            break;
        }
        RestartCycleWhenAllAsked();
        // Only a hand-edited file can bring a longer reading; the answer row and judging work
        // on the letters that fit on the fireflies.
        if (ShutudaiBun.size() > HotaruCount) ShutudaiBun.truncate(HotaruCount);
        ShutudaiMojiCount = static_cast<int32_t>(ShutudaiBun.size());
    }
    const int count = std::min<int>(ShutudaiMojiCount, HotaruCount);

    for (Hotaru* h : Hotarus)
        h->RectHotaru->setVisible(h->index() < count);

    const HotaruLayout layout = Layout();
    const HotaruPlacement::Result placed = HotaruPlacement::place(
        count, layout.randomBound(Hotaru::Axis::X), layout.randomBound(Hotaru::Axis::Y), services.random);
    for (int j = 0; j < count; ++j) {
        Hotaru& h = Hotarus[j];
        h.TextMoji->setText(ShutudaiBun.mid(j, 1));
        h.TextMoji->setColor(MojiColour(ShutudaiBun.at(j)));
        h.RectHotaru->setSize(50, 100);
        h.RectHotaru->setPosition(static_cast<float>(placed.places[j].x()), static_cast<float>(placed.places[j].y()));
        h.FloatAniLight->start();
        h.IsHotaruOnKaitoran = false;
    }

    if (Title || SeikaiCount >= 10) {
        for (int k = 0; k < count; ++k) {
            Hotarus[k].startBreathing();
            Hotarus[k].startWandering(layout, services.random);
        }
    }

    KaitoranText.clear();
    BtnUndo->setEnabled(false); // an empty row has nothing to take back
    LblSeikaiBun->setVisible(false);
}

void TForm1::RestartCycleWhenAllAsked() {
    if (ShutudaiCount + TuikaShutudaiCount < BuiltinProverbCount + TuikaJukugos) return;
    ShutudaiSumi.fill(false);
    TuikaShutudaiSumi.fill(false);
    ShutudaiCount = 0;
    TuikaShutudaiCount = 0;
}
