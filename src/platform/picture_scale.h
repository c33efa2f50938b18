#pragma once
#include <QImage>
#include <QString>

// Every picture of the window comes in two forms: "name" for ordinary screens and "name@2x",
// drawn at twice the size, for screens of twice the density. The form nearest to the screen's
// device pixel ratio is loaded, and only that one; it carries its scale as its device pixel
// ratio, so that its size in the window's units stays the same.
namespace PictureScale {

// 1 below a device pixel ratio of 1.5, 2 from there on.
int forRatio(qreal deviceRatio);
// "Data/seikai.png" at scale 2 is "Data/seikai@2x.png".
QString filePath(const QString& path, int scale);
// The compiled-in picture of that name in the form for the ratio, or the ordinary form when the
// other is missing; a null image when neither is there.
QImage embedded(const QString& name, qreal deviceRatio);
// The same for a picture file; a null image when the file cannot be read.
QImage file(const QString& path, qreal deviceRatio);

} // namespace PictureScale
