#include "platform/event_pump.h"

#include <QCoreApplication>

void QtEventPump::processPendingEvents() { QCoreApplication::processEvents(); }
