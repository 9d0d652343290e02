#pragma once

#include "data/DataPacket.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace leaf {

// A compiled filter: true when a record (values in column order) passes.
using RowPredicate = std::function<bool(const QVariantList &values)>;

// Compiles the filter text of a client dataset against its columns.
//
//   condition  := field op operand | field IS [NOT] NULL
//   op         := = | <> | != | < | <= | > | >=
//   operand    := 'text' (a quote inside doubled) | number | TRUE | FALSE | NULL | field
//   expression := condition, combined with AND, OR, NOT and parentheses
//                 (AND binds tighter than OR); keywords in any case.
//
// Field names are matched without regard to case; a name that is not a
// plain word can be written in [brackets]. A literal is read as the class of
// the field it is compared with ("UseFlag=1" works on an integer or a
// boolean field). Values compare as in sorting (fieldvalue::compare). A
// null equals only null: "Name <> 'x'" passes a null Name and "Name = NULL"
// is the same as "Name IS NULL"; <, <=, > and >= never pass a null. Text
// compares exactly (case and all). An empty or blank text passes every
// record.
//
// Throws DataSetError on a syntax error, an unknown field or a literal that
// cannot be read as its field's class.
RowPredicate compileFilter(const QString &text, const QList<Column> &columns);

} // namespace leaf
