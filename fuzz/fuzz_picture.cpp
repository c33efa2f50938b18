// Any bytes given to the picture decoder give a null image or a picture that encodes back to the
// very same bytes.
#include "platform/embedded_picture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QImage picture = EmbeddedPicture::decode(data, static_cast<qsizetype>(size));
    if (picture.isNull()) return 0;
    const QByteArray again = EmbeddedPicture::encode(picture);
    if (again != QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
        std::abort();
    return 0;
}
