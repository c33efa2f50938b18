#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// The window's own pictures are compiled in as plain pixels rather than PNG: decoding them took
// longer than everything else the window does before its first frame. A picture is stored as
// "HPX1", width, height and QImage format (32-bit little-endian each), then the rows, 4 bytes
// a pixel, with no padding.
namespace EmbeddedPicture {

QByteArray encode(const QImage& picture);
// A null image for anything that is not a whole, well-formed picture.
QImage decode(const uchar* bytes, qsizetype size);
// The picture compiled in as ":/pictures/<name>.px", or a null image.
QImage load(const QString& name);

} // namespace EmbeddedPicture
