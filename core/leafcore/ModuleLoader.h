#pragma once

#include "LeafcoreExport.h"

#include "error/Error.h"

#include <QObject>
#include <QString>

namespace leaf::core {

// A module library that is missing, cannot be loaded or does not give the
// object it should.
class LEAFCORE_EXPORT ModuleError : public Error {
public:
    using Error::Error;
};

// The file of a plug-in library in `folder`, by its base name ("Leafuser"
// is libLeafuser.so on Linux, Leafuser.dll on Windows).
LEAFCORE_EXPORT QString moduleFileName(const QString &folder, const QString &library);

// Loads the plug-in and returns its root object, which stays alive until the
// library is unloaded (never, in the office client). The plug-in's meta
// data must name `className` as its "id". Throws ModuleError.
LEAFCORE_EXPORT QObject *loadModuleObject(const QString &folder, const QString &library, const QString &className);

} // namespace leaf::core
