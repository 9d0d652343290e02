/*
 * Keeps a process-wide millisecond offset added to the system time; setNow stores the difference,
 * and reset clears it.
 */
#include "ServerClock.h"

#include <atomic>

namespace leaf::server {

namespace {
std::atomic<qint64> offsetMs{ 0 };
}

QDateTime ServerClock::now()
{
    return QDateTime::currentDateTime().addMSecs(offsetMs.load());
}

void ServerClock::setNow(const QDateTime &when)
{
    offsetMs.store(QDateTime::currentDateTime().msecsTo(when));
}

void ServerClock::reset()
{
    offsetMs.store(0);
}

} // namespace leaf::server
