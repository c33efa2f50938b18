#pragma once
#include "platform/background_task.h"

// Reads the system's font configuration on a thread of its own while the application connects
// to the display. The first text the window measures would otherwise wait for it: parsing the
// configuration and mapping the font caches is the larger part of loading the Japanese font.
// Touches only fontconfig, never Qt, so it may start before the application object exists.
// Destruction waits for the reading to end.
class FontWarmUp {
public:
    FontWarmUp();

private:
    BackgroundTask<void> m_reading;
};
