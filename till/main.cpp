// Leaftill: the front-desk till of a tea shop.
//
//   Leaftill [--config-dir DIR] [--server HOST[:PORT]]
//
// Config.ini and the server list Config.cds live beside the program or in
// DIR; --server offers an address in the login window's list.
#include "TillLog.h"
#include "TillStartup.h"
#include "process/LocalTime.h"

#include <QApplication>

int main(int argc, char **argv)
{
    leaf::cacheLocalTimeZone();
    QApplication app(argc, argv);
    return leaf::till::runTill(app);
}
