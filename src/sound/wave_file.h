#pragma once
class QIODevice;

namespace WaveFile {

// Qt waits for ever for the rest of a cut-off wave file, and while it waits, letting go of any
// sample blocks the program (at the latest when it quits). So only a file whose format and
// data chunks are all there is handed to it. Reads from the device's start; needs seeking.
bool isComplete(QIODevice& device);

} // namespace WaveFile
