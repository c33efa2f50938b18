#pragma once
#include "editor/mecab_reading.h"
#include "platform/animation_clock.h"
#include "platform/desktop_motion.h"
#include "platform/desktop_viewer.h"
#include "platform/event_pump.h"
#include "platform/message_box_dialogs.h"
#include "platform/mt_random_source.h"
#include "platform/services.h"
#include "platform/sound_module.h"
#include "platform/steady_clock.h"
#include "platform/system_folders.h"
#include "platform/system_wall_clock.h"

// The services the game runs on, for the program and for whatever measures it. Made after the
// application object.
struct RealServices {
    SteadyClock clock;
    MtRandomSource random;
    MessageBoxDialogs dialogs{QStringLiteral("ひらり文字玉2")};
    SystemFolders folders;
    QtEventPump events;
    AnimationClock animations;
    SoundModule soundModule{SoundModule::besideProgram()};
    DeferredSoundEffects sounds{soundModule};
    DeferredSpeech speech{soundModule};
    MecabReading reading;
    SystemWallClock wallClock;
    Services services{clock,
                      random,
                      dialogs,
                      folders,
                      events,
                      animations,
                      sounds,
                      speech,
                      reading,
                      wallClock,
                      &DesktopMotion::prefersReducedMotion,
                      &DesktopViewer::open};

    // The id of the game's desktop entry (packaging/), which desktops match its windows to.
    static constexpr const char* DesktopEntryId = "invalid.yonaga_lab.hirari_mojidama";

    // Application-wide settings the window is drawn with.
    static void setUpApplication();
    // What task bars and window switchers know the game by: its desktop entry and its icon.
    static void setUpIdentity();
};
