// Any bytes in an effect file are checked without fault, and what is accepted as a complete wave
// stays accepted with more bytes after it: the check never reads past the data chunk it needs.
#include "sound/wave_file.h"

#include <QBuffer>
#include <cstdlib>

namespace {

bool complete(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return WaveFile::isComplete(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (complete(bytes) && !complete(bytes + QByteArray("LIST\xff\xff\xff\xff", 8))) std::abort();
    return 0;
}
