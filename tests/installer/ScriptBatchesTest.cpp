/*
 * Table-driven test of splitBatches: a line holding only GO, in any case and with blanks around
 * it, ends a batch. Each batch's lines are joined with one space, and batches that are empty or
 * blank are dropped.
 */
#include "ScriptBatches.h"

#include <gtest/gtest.h>

using leaf::schema::splitBatches;

namespace {

// One case: a label printed when the case fails, the UTF-8 script, and the batches splitBatches
// must return in order.
struct SplitCase {
    const char *name;
    const char *script;
    QStringList batches;
};

TEST(ScriptBatches, SplitsOnGoLines)
{
    // Example: "\nA\n\nGO\nB" gives a first batch of the lines "", "A" and "". They join with
    // single spaces to " A ", so blank lines are kept as spaces, not trimmed away.
    const SplitCase cases[] = {
        { "last batch without GO", "A\nGO\nB", { "A", "B" } },
        { "closing GO", "A\nGO\nB\nGO\n", { "A", "B" } },
        { "GO in any case with blanks around", "A\n  go \nB\n\tGo\t\nC", { "A", "B", "C" } },
        { "lines joined with one blank", "CREATE TABLE t (\na INT,\nb INT\n)\nGO", { "CREATE TABLE t ( a INT, b INT )" } },
        { "blank lines stay in their batch", "\nA\n\nGO\nB", { " A ", "B" } },
        { "blank-only batches are left out", "A\nGO\n\n  \nGO\nB", { "A", "B" } },
        { "two GO lines in a row make no batch", "A\nGO\nGO\nB", { "A", "B" } },
        { "a leading GO makes no batch", "GO\nA", { "A" } },
        { "words beginning with GO are text", "GOTO x\nSELECT 'GO'\nGO", { "GOTO x SELECT 'GO'" } },
        { "GO inside a line is text", "SELECT 1 GO\nGO", { "SELECT 1 GO" } },
        { "CRLF line ends", "A\r\nGO\r\nB\r\n", { "A", "B" } },
        { "a blank last line stays", "A\n\n", { "A " } },
        { "one batch, no GO at all", "A", { "A" } },
        { "empty script", "", {} },
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(splitBatches(QString::fromUtf8(c.script)), c.batches) << c.name;
}

} // namespace
