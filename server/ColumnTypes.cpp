/*
 * Finds a result column's value class, first from the named table in the schema catalog and
 * otherwise from an index of column names built from every table in the catalog.
 */
#include "ColumnTypes.h"

#include "SchemaCatalog.h"

#include <QHash>
#include <QSet>

namespace leaf::server {

namespace {

// Column name (lower case) -> class, for names whose class is the same in
// every table that has them.
const QHash<QString, FieldType> &unambiguousColumns()
{
    // The lambda runs once, on the first call, as a function-local static; a name found with two
    // different classes is collected during the scan and removed afterwards, so looking it up
    // gives Unknown.
    static const QHash<QString, FieldType> index = [] {
        const auto &catalog = schema::SchemaCatalog::instance();
        QHash<QString, FieldType> types;
        QSet<QString> ambiguous;
        for (const QString &table : catalog.tables()) {
            for (const schema::Column &c : catalog.columns(table)) {
                const QString key = c.name.toLower();
                const auto it = types.constFind(key);
                if (it == types.constEnd())
                    types.insert(key, c.type);
                else if (it.value() != c.type)
                    ambiguous.insert(key);
            }
        }
        for (const QString &key : ambiguous)
            types.remove(key);
        return types;
    }();
    return index;
}

} // namespace

FieldType columnTypeFor(const QString &table, const QString &column)
{
    if (!table.isEmpty()) {
        const FieldType t = schema::SchemaCatalog::instance().columnType(table, column);
        if (t != FieldType::Unknown)
            return t;
    }
    return unambiguousColumns().value(column.toLower(), FieldType::Unknown);
}

} // namespace leaf::server
