#include "game/stage_scenery.h"

#include "game/play_rules.h"

// The zone is drawn from the third stage on: it is where only the zone starts to count.
static_assert(PlayRules{}.stageAt(PlayRules{}.zoneFrom) == 3 &&
              PlayRules{}.stageAt(PlayRules{}.zoneFrom - 1) == 2);

StageScenery StageScenery::of(int32_t stage) {
    switch (stage) {
    case 2:
        return {QStringLiteral("Haikei1.jpg"), false};
    case 3:
        return {QStringLiteral("Haikei2.jpg"), true};
    default:
        return {QStringLiteral("Haikei0.jpg"), false};
    }
}
