#pragma once
// What a stage looks like: its background, and whether the dashed click zone is drawn (from the
// stage where only presses inside it count). A new stage and a resumed game draw it from here.
#include <QString>
#include <cstdint>

struct StageScenery {
    QString background; // a file of Data/
    bool clickZone = false;

    static StageScenery of(int32_t stage);
};
