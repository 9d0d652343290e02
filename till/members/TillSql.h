#pragma once

#include <QString>

// Pieces of statement text the till's member, return, tasting and
// cancellation models share. Values never go into the text: each piece
// takes its values as bound parameters.
namespace leaf::till::sql {

// "CASE WHEN condition THEN key END". Written as the new value of a
// NOT NULL key column in an UPDATE, or as the key of an INSERT, it leaves
// the key as it is while the condition holds and otherwise writes null,
// which the column refuses: the statement fails and with it the whole
// batch, so a batch can refuse itself when the database state it relies
// on changed since the till read it.
QString keyIf(const QString &condition, const QString &key);

// " LIKE ? ESCAPE '!'" and the bound pattern that finds `text` anywhere in
// a column, with the LIKE wildcards in `text` taken literally.
QString likeContains();
QString containsPattern(const QString &text);

} // namespace leaf::till::sql
