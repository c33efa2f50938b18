#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

// Decodes pictures on other threads while the program starts up, so that whoever asks for one
// later finds it ready: the window's embedded pictures take tens of milliseconds to decode,
// about as long as connecting to the display does.
class PicturePreloader {
public:
    // Starts decoding every picture in `folder` (a resource folder such as ":/pictures").
    static void start(const QString& folder);
    // The picture at `path`: the one decoded in advance, waited for if need be, or else one
    // loaded now. A picture is handed out once; later calls load it anew.
    static QImage take(const QString& path);
};
