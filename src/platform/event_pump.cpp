#include "platform/event_pump.h"

#include <QCoreApplication>

// Painting and timers run; a queued press waits, so no click can pose the next question while the
// current answer is being judged.
void QtEventPump::processPendingEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
