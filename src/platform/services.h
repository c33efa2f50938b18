#pragma once

class AnimationClock;
class Clock;
class Dialogs;
class EventPump;
class Folders;
class RandomSource;
class ReadingConverter;
class SoundEffects;
class Speech;
class WallClock;

// Everything the game asks of the platform. The program passes the real services; tests pass fakes.
struct Services {
    Clock& clock;
    RandomSource& random;
    Dialogs& dialogs;
    Folders& folders;
    EventPump& events;
    AnimationClock& animations;
    SoundEffects& sounds;
    Speech& speech;
    ReadingConverter& reading;
    WallClock& wallClock;
    // Whether the desktop asks programs for less motion; none: it asks for nothing.
    bool (*desktopPrefersStill)() = nullptr;
    // Shows a file the game wrote in the desktop's viewer for it; false when none opened it.
    // None: nothing is opened (the tests never start a viewer).
    bool (*openInViewer)(const QString& path) = nullptr;
};
