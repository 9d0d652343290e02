#pragma once

#include "LeafcoreExport.h"

#include <QString>

// Right strings: 50 characters "0" or "1"; character n grants the function
// whose catalog tag is n.
namespace leaf::core::rights {

inline constexpr int Length = 50;

// Whether a right string controls the function with this tag (1 to 50);
// tags 0 and above 50 are always allowed.
inline bool isControlled(int tag) { return tag >= 1 && tag <= Length; }

// 50 zeros.
LEAFCORE_EXPORT QString none();
// Cut to 50 characters and padded with "0"; anything but "1" counts as "0".
LEAFCORE_EXPORT QString normalized(const QString &rights);
// Whether the right string allows the function with this tag.
LEAFCORE_EXPORT bool allows(const QString &rights, int tag);
// Position by position OR of two right strings (role and extra rights).
LEAFCORE_EXPORT QString merged(const QString &a, const QString &b);
// The right string with "1" at `tag` (ignored outside 1 to 50).
LEAFCORE_EXPORT QString granted(const QString &rights, int tag);

} // namespace leaf::core::rights
