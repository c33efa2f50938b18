#pragma once
#include <QDateTime>
#include <QtGlobal>

// The date and time of day, for what the history stamps and what falls due when. Apart from the
// game's millisecond clock, which only measures spans and may start anywhere.
class WallClock {
public:
    virtual ~WallClock() = default;
    // UTC milliseconds since the epoch.
    virtual qint64 msecsSinceEpoch() = 0;
    // The same moment in the local time zone: its day and its offset from UTC.
    QDateTime localNow() { return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch()); }
};
