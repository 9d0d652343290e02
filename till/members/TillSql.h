#pragma once

#include <QString>

// Pieces of statement text the till's member and cancellation models
// share. Values never go into the text: each piece takes its values as
// bound parameters.
namespace leaf::till::sql {

// " LIKE ? ESCAPE '!'" and the bound pattern that finds `text` anywhere in
// a column, with the LIKE wildcards in `text` taken literally.
QString likeContains();
QString containsPattern(const QString &text);

} // namespace leaf::till::sql
