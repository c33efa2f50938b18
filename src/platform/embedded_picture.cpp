#include "platform/embedded_picture.h"

#include <QResource>
#include <QtEndian>
#include <cstring>

namespace {

constexpr qsizetype HeaderSize = 16;
constexpr quint32 MaxSide = 8192;

// The formats encode() writes, as the numbers stored in a picture's header.
bool storableNumber(quint32 n) {
    return n == quint32(QImage::Format_RGB32) || n == quint32(QImage::Format_ARGB32) ||
           n == quint32(QImage::Format_ARGB32_Premultiplied);
}

bool storable(QImage::Format f) {
    return storableNumber(quint32(f));
}

} // namespace

QByteArray EmbeddedPicture::encode(const QImage& picture) {
    const QImage img =
        storable(picture.format()) ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qsizetype rowBytes = qsizetype(img.width()) * 4;
    QByteArray out(HeaderSize + rowBytes * img.height(), Qt::Uninitialized);
    uchar* p = reinterpret_cast<uchar*>(out.data());
    std::memcpy(p, "HPX1", 4);
    qToLittleEndian<quint32>(static_cast<quint32>(img.width()), p + 4);
    qToLittleEndian<quint32>(static_cast<quint32>(img.height()), p + 8);
    qToLittleEndian<quint32>(static_cast<quint32>(img.format()), p + 12);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(p + HeaderSize + rowBytes * y, img.constScanLine(y), static_cast<size_t>(rowBytes));
    return out;
}

QImage EmbeddedPicture::decode(const uchar* bytes, qsizetype size) {
    if (!bytes || size < HeaderSize || std::memcmp(bytes, "HPX1", 4) != 0) return {};
    const quint32 w = qFromLittleEndian<quint32>(bytes + 4), h = qFromLittleEndian<quint32>(bytes + 8);
    // Checked as a number first: casting a number that names no format to the enum is undefined.
    const quint32 formatNumber = qFromLittleEndian<quint32>(bytes + 12);
    if (!storableNumber(formatNumber)) return {};
    if (w == 0 || h == 0 || w > MaxSide || h > MaxSide) return {};
    // With both sides bounded the product cannot overflow; counted unsigned so no cast can wrap.
    const quint64 rowBytes = quint64(w) * 4;
    if (quint64(size) != quint64(HeaderSize) + rowBytes * h) return {};
    QImage img(static_cast<int>(w), static_cast<int>(h), static_cast<QImage::Format>(formatNumber));
    if (img.isNull()) return {};
    // Copied rather than wrapped: resource data carries no alignment promise.
    for (quint32 y = 0; y < h; ++y)
        std::memcpy(img.scanLine(static_cast<int>(y)), bytes + HeaderSize + rowBytes * y,
                    static_cast<size_t>(rowBytes));
    return img;
}

QImage EmbeddedPicture::load(const QString& name) {
    const QResource r(QStringLiteral(":/pictures/") + name + QStringLiteral(".px"));
    if (!r.isValid()) return {};
    if (r.compressionAlgorithm() != QResource::Compression::NoCompression) {
        const QByteArray bytes = r.uncompressedData();
        return decode(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    }
    return decode(r.data(), r.size());
}
