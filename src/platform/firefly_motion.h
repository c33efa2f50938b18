#pragma once
// How the fireflies of a question move by themselves: not at all; their light pulsing; or
// pulsing, breathing and flying. The rules choose it and the sprites follow it, so it lives where
// both may include it.
enum class FireflyMotion { Still, Pulsing, Flying };
