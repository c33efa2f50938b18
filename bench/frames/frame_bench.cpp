// The real main window with its real services, put into a scene and left running, to measure
// what one frame costs. Not part of the game: the game itself reads no arguments.
//
// Usage:
//   hirari_framebench title|stage1|still|stage2|stage2-hidden|stage2-skipping [SECONDS]
//       title          the title screen as it opens (seven fireflies flying)
//       stage1         the first question of a game, 24 letters pulsing, their countdown running
//       still          the same question with the player's still fireflies: only the countdown
//                      changes
//       stage2         the first question of stage 2, "Yet the earth does move." (24 letters)
//       stage2-hidden  a 24-letter question skipped for a 5-letter one: 19 fireflies hidden
//                      while their flights chain on
//       stage2-skipping  stage 2 with the question skipped for another every second, as a player
//                      pressing 出題 (Enter) again and again: memory after many questions
//     Prints frames painted per second, CPU time as a percentage of one core, and resident
//     memory, measured over SECONDS (20 by default) after one second of warm-up.
//   hirari_framebench first-paint
//       Quits after the first painted title frame and prints the milliseconds from
//       HIRARI_T0 (seconds since the epoch, as bash's $EPOCHREALTIME gives) to the end of it,
//       and how they divide between loading, the application, the window and its first paint.
//   hirari_framebench shot title|stage1|stage2|judged|still FILE
//       Saves a picture of the window as the player sees it, with the random draws seeded and
//       the animations stepped by hand, so that two builds can be compared pixel for pixel:
//       the title screen, a posed question in stage 1 and in stage 2, a judged answer, and
//       stage 2 on a still stage with the wrong answers' warning.
#include "app/form1.h"
#include "app/real_services.h"
#include "platform/animation_clock.h"
#include "platform/font_warm_up.h"
#include "platform/player_folder.h"
#include "platform/random_source.h"
#include "platform/shape_controls.h"
#include "platform/stage_view.h"
#include "process_usage.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <time.h>

namespace {

double realtimeSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Counts the frames the view actually paints; in first-paint mode it paints the first one
// itself, so that the time taken includes the painting.
class PaintCounter : public QObject {
public:
    long frames = 0;
    std::function<void()> afterFirst;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        ++frames;
        if (frames == 1 && afterFirst) {
            static_cast<QWidget*>(watched)->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, event);
            afterFirst();
            return true;
        }
        return false;
    }
};

// Marks every question but `keep` as asked, so that the next draw of a question lands on it.
void leaveOnly(TForm1& form, int keep) {
    for (int n = 1; n <= 170; ++n)
        form.Play->Game.ShutudaiSumi[n] = n != keep;
    form.Play->Game.ShutudaiCount = 169;
    form.Play->Game.TuikaShutudaiSumi.fill(true);
    form.Play->Game.TuikaShutudaiCount = form.Catalogue.TuikaJukugos;
}

// The state a cleared first stage leaves, then the question button, as a player would press it.
void enterStageTwo(TForm1& form, int question) {
    form.Play->Game.SeikaiCount = 10;
    form.Play->Game.FuseikaiCount = 0;
    form.Play->Round.Kaitochu = false;
    leaveOnly(form, question);
    form.BtnShutudaiClick();
}

// Sets up `scene` with fixed random draws and 40 animation steps of a sixtieth of a second.
bool setUpShot(TForm1& form, RealServices& real, const QString& scene) {
    constexpr uint32_t Seed = 20240601;
    real.random.seed(Seed);
    if (scene == QLatin1String("title")) {
        form.Play->SetMondai();
    } else if (scene == QLatin1String("stage1") || scene == QLatin1String("judged")) {
        leaveOnly(form, 4);
        form.BtnShutudaiClick();
        if (scene == QLatin1String("judged")) {
            for (int j = 0; j < form.Play->Round.ShutudaiMojiCount; ++j)
                form.HotaruMouseDown(form.Hotarus[j].RectHotaru, Qt::LeftButton, {}, 1, 1);
        }
    } else if (scene == QLatin1String("stage2")) {
        enterStageTwo(form, 169);
    } else if (scene == QLatin1String("still")) {
        // Stage 2 on a still stage, three wrong answers warned of by their box.
        form.Play->Settings.stillFireflies = true;
        form.Play->Game.FuseikaiCount = 3;
        enterStageTwo(form, 169);
        PlayOutcome warn;
        warn.blink = PlayOutcome::Blink::Start;
        form.Play->Present(warn);
    } else {
        return false;
    }
    for (int i = 0; i < 40; ++i)
        real.animations.advance(1.0 / 60);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const double atMain = realtimeSeconds();
    FontWarmUp fonts; // as the program does
    QApplication app(argc, argv);
    const double atApp = realtimeSeconds();
    RealServices::setUpApplication();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("stage2");
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;

    RealServices real;

    TForm1 form(real.services, PlayerFolder::inDocuments(real.services.folders.documentsFolder()));
    const double atWindow = realtimeSeconds();
    real.dialogs.setOwner(&form);
    PaintCounter counter;
    form.View->viewport()->installEventFilter(&counter);

    if (mode == QLatin1String("first-paint")) {
        const double t0 = qEnvironmentVariable("HIRARI_T0").toDouble();
        counter.afterFirst = [=] {
            const double now = realtimeSeconds();
            std::printf(
                "first-paint-ms %.1f (program loaded %.1f, application %.1f, window built %.1f, shown "
                "and painted %.1f)\n",
                (now - t0) * 1000.0, (atMain - t0) * 1000.0, (atApp - atMain) * 1000.0,
                (atWindow - atApp) * 1000.0, (now - atWindow) * 1000.0);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        };
        form.show();
        real.animations.startTimer();
        return QApplication::exec();
    }

    if (mode == QLatin1String("shot")) {
        const QString scene = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
        const QString file = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("shot.png");
        if (!setUpShot(form, real, scene)) {
            std::fprintf(stderr, "unknown shot %s\n", qPrintable(scene));
            return 2;
        }
        form.show();
        QTimer::singleShot(700, [&] {
            const bool saved = form.screen()->grabWindow(form.winId()).save(file);
            QCoreApplication::exit(saved ? 0 : 1);
        });
        return QApplication::exec();
    }

    if (mode == QLatin1String("stage1") || mode == QLatin1String("still")) {
        form.Play->Settings.stillFireflies = mode == QLatin1String("still");
        form.Play->settingsChanged();
        leaveOnly(form, 169);
        form.BtnShutudaiClick();
    } else if (mode == QLatin1String("stage2")) {
        enterStageTwo(form, 169);
    } else if (mode == QLatin1String("stage2-hidden")) {
        enterStageTwo(form, 169);
        // A skip: the next question is posed while the first is being answered.
        leaveOnly(form, 4);
        form.BtnShutudaiClick();
    } else if (mode == QLatin1String("stage2-skipping")) {
        enterStageTwo(form, 169);
        auto* skipping = new QTimer(&form);
        QObject::connect(skipping, &QTimer::timeout, &form, [&form, next = 1]() mutable {
            leaveOnly(form, next); // the built-in questions in turn, each with its own letters
            next = next % 170 + 1;
            form.BtnShutudaiClick();
        });
        skipping->start(1000);
    } else if (mode != QLatin1String("title")) {
        std::fprintf(stderr, "unknown scene %s\n", argv[1]);
        return 2;
    }
    form.show();
    real.animations.startTimer();

    ProcessUsage::measureFramesThenQuit(
        seconds, [&counter] { return counter.frames; },
        [&form, mode] { return QStringLiteral("scene %1 letters %2").arg(mode).arg(form.Play->Round.ShutudaiMojiCount); });
    return QApplication::exec();
}
