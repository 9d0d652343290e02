#pragma once

class QApplication;

namespace leaf::till {

// The till from start to end: config folder (--config-dir), single
// instance, splash, login (--server offers an address), then the checkout
// window until it closes. Returns the exit code.
int runTill(QApplication &app);

} // namespace leaf::till
