#pragma once

#include <QString>
#include <QStringList>

namespace leaf::schema {

// Splits a definition script into the batches that run one by one.
// A batch is its first line followed by every further line up to the next
// line that is "GO" (case and surrounding blanks ignored) or to the end of
// the text; the lines are joined with one blank and the GO line is dropped.
// Batches that hold nothing but blanks are left out (so a script may end
// with or without a GO line, and two GO lines in a row make no batch).
QStringList splitBatches(const QString &script);

} // namespace leaf::schema
