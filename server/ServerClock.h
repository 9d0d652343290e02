#pragma once

#include <QDateTime>

namespace leaf::server {

// The server's clock. Numbering takes its dates from here; a server started
// for tests may be moved to another time, which then runs on from there.
class ServerClock {
public:
    static QDateTime now();
    static void setNow(const QDateTime &when);
    static void reset();
};

} // namespace leaf::server
