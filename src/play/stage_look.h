#pragma once
// What the play has shown on the stage beside the fireflies, kept as it was asked: a way of
// playing pushed over the game draws its own, and when it is popped the game's look is drawn
// again from this. A label may show a value its counter has since left (after a stage clear), so
// the texts are kept, not worked out again.
#include "game/play_mode.h"
#include "play/stage_screen.h"

#include <QString>
#include <array>
#include <optional>

struct StageLook {
    std::array<QString, CounterCount> counters;
    bool blinking = false;
    bool clickZone = false;
    // The picture over the stage: an event's, or none for the title's.
    std::optional<PlayOutcome::Picture> picture;
    bool pictureShown = true;
    bool titleShown = true;         // the title's credit
    std::optional<QString> written; // the written form on show
    std::optional<QString> message; // the message on show
    std::array<bool, StageButtonCount> buttons{};

    QString& counter(Counter c) { return counters[static_cast<size_t>(c)]; }
    bool& button(StageButton b) { return buttons[static_cast<size_t>(b)]; }
};
