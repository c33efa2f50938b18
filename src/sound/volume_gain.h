#pragma once

namespace VolumeGain {

// The factor the samples are multiplied by for a volume of 0..100 as the player sets it. The
// ear hears loudness roughly by its logarithm: on a straight line the upper half of a slider
// would barely change anything. The square puts halfway at about -12 dB, near half as loud as
// heard. 100 is the sound as it was made, 0 is silence.
float of(int volume);

} // namespace VolumeGain
