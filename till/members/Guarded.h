#pragma once

#include <functional>

namespace leaf::till {

// Runs a window action; a server or dataset error ends it and is shown
// with ShowMyError (the till's default error display). True when the
// action ran to its end.
bool guarded(const std::function<void()> &action);

} // namespace leaf::till
