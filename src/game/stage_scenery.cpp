#include "game/stage_scenery.h"

StageScenery StageScenery::of(int32_t stage) {
    switch (stage) {
    case 2: return {QStringLiteral("Haikei1.jpg"), false};
    case 3: return {QStringLiteral("Haikei2.jpg"), true};
    default: return {QStringLiteral("Haikei0.jpg"), false};
    }
}
