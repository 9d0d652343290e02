#pragma once

#include <functional>

class QString;

namespace leaf::core {
class TdmTea;
}

namespace leaf::shell {

// Creates the module objects in their fixed order (users, function view,
// basic data, purchasing, depot, finance, reports), each after its status
// text and a pause of 100 ms. A library that cannot be created goes to the
// exception handler (logged and shown) and the start stops: false.
bool loadModules(core::TdmTea &dm, const std::function<void(const QString &text, int waitMs)> &status);

} // namespace leaf::shell
