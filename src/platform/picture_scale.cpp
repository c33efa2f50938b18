#include "platform/picture_scale.h"

#include "platform/embedded_picture.h"

#include <QFileInfo>

int PictureScale::forRatio(qreal deviceRatio) {
    return deviceRatio >= 1.5 ? 2 : 1;
}

QString PictureScale::filePath(const QString& path, int scale) {
    if (scale == 1) return path;
    const QString suffix = QStringLiteral("@%1x").arg(scale);
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash + 1) return path + suffix; // no extension, or a hidden file's leading dot
    return path.left(dot) + suffix + path.mid(dot);
}

QImage PictureScale::embedded(const QString& name, qreal deviceRatio) {
    const int scale = forRatio(deviceRatio);
    if (scale > 1) {
        QImage img = EmbeddedPicture::load(name + QStringLiteral("@%1x").arg(scale));
        if (!img.isNull()) {
            img.setDevicePixelRatio(scale);
            return img;
        }
    }
    return EmbeddedPicture::load(name);
}

QImage PictureScale::file(const QString& path, qreal deviceRatio) {
    const int scale = forRatio(deviceRatio);
    QImage img;
    if (scale > 1) {
        const QString dense = filePath(path, scale);
        if (QFileInfo::exists(dense) && img.load(dense)) {
            img.setDevicePixelRatio(scale);
            return img;
        }
    }
    img.load(path);
    return img;
}
