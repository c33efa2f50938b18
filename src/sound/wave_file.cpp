#include "sound/wave_file.h"

#include <QIODevice>
#include <QtEndian>

bool WaveFile::isComplete(QIODevice& device) {
    if (!device.isReadable() || !device.seek(0)) return false;
    const qint64 size = device.size();
    const QByteArray riff = device.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") return false;
    bool format = false;
    qint64 at = 12;
    while (at + 8 <= size) {
        if (!device.seek(at)) return false;
        const QByteArray header = device.read(8);
        if (header.size() < 8) return false;
        const qint64 length = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 body = at + 8;
        if (header.startsWith("fmt "))
            format = length >= 16 && body + length <= size;
        else if (header.startsWith("data"))
            return format && body + length <= size;
        at = body + length + (length & 1);
    }
    return false;
}
