#include "sound/quiet_audio.h"

#include <QLoggingCategory>
#include <QString>
#include <mutex>

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt Multimedia's audio back end warns through the default category, so its messages are known
// by their beginnings.
bool isAudioNoise(const QString& message) {
    static const char* const starts[] = {"PulseAudioService:", "QSoundEffect(qaudio):",
                                         "No audio device detected", "Stream error:", "QAudioSink:"};
    for (const char* start : starts)
        if (message.startsWith(QLatin1String(start))) return true;
    return false;
}

void dropAudioNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtWarningMsg || type == QtCriticalMsg) && isAudioNoise(message)) return;
    if (previousHandler) previousHandler(type, context, message);
}

} // namespace

void quietAudioWarnings() {
    static std::once_flag once;
    std::call_once(once, [] {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia.*.warning=false\n"
                                                        "qt.multimedia.*.critical=false"));
        previousHandler = qInstallMessageHandler(&dropAudioNoise);
    });
}
