// Any bytes in record1.dat decode without fault, and decoding is stable under re-encoding.
#include "save/data_rec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray once = DataRecCodec::encode(DataRecCodec::decode(bytes));
    if (once.size() != TDataRec::Size) std::abort();
    if (DataRecCodec::encode(DataRecCodec::decode(once)) != once) std::abort();
    return 0;
}
