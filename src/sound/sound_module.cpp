// The entry points of the sound module. The program loads it after its first frame: Qt
// Multimedia, espeak-ng and the audio libraries behind them are close to thirty shared
// libraries, and loading them with the program would hold the window back.
#include "sound/espeak_speech.h"
#include "sound/qt_sound_effects.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SoundEffects* hirari_make_sound_effects() {
    return new QtSoundEffects;
}

extern "C" Q_DECL_EXPORT Speech* hirari_make_speech() {
    return new EspeakSpeech;
}
