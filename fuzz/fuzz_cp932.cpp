// Any bytes decode from CP932, and what is decoded encodes and decodes again without fault.
#include "platform/cp932.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = Cp932::decode(bytes);
    const QString back = Cp932::decode(Cp932::encode(text));
    if (back.size() > text.size()) std::abort(); // never more characters than went in
    return 0;
}
