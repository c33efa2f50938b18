#include "sound/volume_gain.h"

#include <algorithm>

float VolumeGain::of(int volume) {
    const float v = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
    return v * v;
}
