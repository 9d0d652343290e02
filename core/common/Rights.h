#pragma once

#include <QString>

namespace leaf::common {

// Length of a right string: one "0" or "1" per function tag.
inline constexpr int RightLength = 50;

// An operator's rights: position i holds the rights of the role and of the
// operator's extra rights or-ed together; a missing or non-digit position
// counts as "0". Always RightLength characters.
QString mergeRights(const QString &roleRights, const QString &extraRights);

} // namespace leaf::common
