#include "app/form1.h"
#include "editor/mecab_reading.h"
#include "platform/animation_clock.h"
#include "platform/event_pump.h"
#include "platform/message_box_dialogs.h"
#include "platform/mt_random_source.h"
#include "platform/picture_preloader.h"
#include "platform/steady_clock.h"
#include "platform/system_folders.h"
#include "sound/espeak_speech.h"
#include "sound/qt_sound_effects.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

int main(int argc, char** argv) {
    // The window's pictures decode while the application connects to the display.
    PicturePreloader::start(QStringLiteral(":/pictures"));
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("ひらり文字玉2"));
    // Japanese glyph forms everywhere, so kanji never fall back to Chinese forms.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP")));

    SteadyClock clock;
    MtRandomSource random;
    MessageBoxDialogs dialogs;
    SystemFolders folders;
    QtEventPump events;
    AnimationClock animations;
    QtSoundEffects sounds;
    EspeakSpeech speech;
    MecabReading reading;
    Services services{clock, random, dialogs, folders, events, animations, sounds, speech, reading};

    TForm1 form(services);
    dialogs.setOwner(&form);
    if (QScreen* screen = form.screen()) {
        form.move(screen->availableGeometry().center() - form.rect().center());
    }
    form.show();
    animations.startTimer();
    return QApplication::exec();
}
