#include "SchemaCatalog.h"

#include "ScriptBatches.h"

#include <QFile>
#include <QRegularExpression>

// The resources live in a static library: register them before first use.
static int registerResources()
{
    // Registers the leafdatabase resource collection so that the ":/leaf/database/..." paths can
    // be opened from code linked in from the library.
    Q_INIT_RESOURCE(leafdatabase);
    return 0;
}

static void initSchemaResources()
{
    // A function-local static is initialised exactly once, even under concurrent first calls, so
    // every caller may call this freely and registration still happens a single time.
    static const int once = registerResources();
    Q_UNUSED(once);
}

namespace leaf::schema {

QString schemaScript()
{
    initSchemaResources();
    // If the resource cannot be opened, an empty string is returned, which runScript reports as a
    // missing script.
    QFile file(QStringLiteral(":/leaf/database/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

FieldType fieldTypeOfSql(const QString &sqlType)
{
    const QString t = sqlType.trimmed().toUpper();
    // Matches the word alone or followed by '(' or a blank, so "VARCHAR(40)" and "DOUBLE
    // PRECISION" match but "INTERVAL" does not count as "INT"; "CHARACTER" needs its own check
    // because it starts with neither "CHAR(" nor "CHAR ".
    auto is = [&](const char *word) {
        return t == QLatin1String(word) || t.startsWith(QLatin1String(word) + u'(')
               || t.startsWith(QLatin1String(word) + u' ');
    };
    if (is("VARCHAR") || is("TEXT") || is("CHAR") || is("CHARACTER") || is("NVARCHAR"))
        return FieldType::Text;
    if (is("INTEGER") || is("INT") || is("SMALLINT") || is("BIGINT"))
        return FieldType::Integer;
    if (is("DOUBLE") || is("REAL") || is("FLOAT"))
        return FieldType::Float;
    if (is("NUMERIC") || is("DECIMAL"))
        return FieldType::Money;
    if (is("TIMESTAMP") || is("DATE") || is("DATETIME"))
        return FieldType::DateTime;
    // Types not listed here, for example "BOOLEAN" or "BLOB", give Unknown.
    return FieldType::Unknown;
}

// Splits the body of a CREATE TABLE at the commas outside parentheses.
static QStringList splitDefinitions(const QString &body)
{
    QStringList parts;
    int depth = 0;
    QString current;
    // Depth counts open parentheses so that commas inside them stay in one piece: "Id INT, Price
    // NUMERIC(19,4) NOT NULL" becomes "Id INT" and "Price NUMERIC(19,4) NOT NULL".
    for (const QChar c : body) {
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (c == u',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // A trailing comma leaves an empty remainder, which is dropped here.
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

static QStringList nameList(const QString &text)
{
    QStringList names;
    // "A, B" gives "A" and "B"; empty entries between commas are skipped.
    for (const QString &n : text.split(u',', Qt::SkipEmptyParts))
        names << n.trimmed();
    return names;
}

SchemaCatalog SchemaCatalog::fromScript(const QString &script)
{
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // The whole batch must be a single CREATE TABLE with a \w+ name; the greedy body capture runs
    // to the last ')', so batches holding other statements (indexes, inserts) simply do not match
    // and are skipped.
    static const QRegularExpression createTable(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)\\s*\\((.*)\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression keyClause(QStringLiteral("^PRIMARY\\s+KEY\\s*\\((.*)\\)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression constraint(QStringLiteral("^(CONSTRAINT|UNIQUE|FOREIGN|CHECK)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Captures the name, then either "DOUBLE PRECISION" or one word with an optional parenthesised
    // argument, then the rest: "Price NUMERIC(19,4) NOT NULL" gives "Price", "NUMERIC(19,4)" and "
    // NOT NULL".
    static const QRegularExpression columnDef(
        QStringLiteral("^(\\w+)\\s+(DOUBLE\\s+PRECISION|\\w+(?:\\s*\\([^)]*\\))?)(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);

    SchemaCatalog catalog;
    // Each batch is taken by value so that comments can be removed from the copy.
    for (QString batch : splitBatches(script)) {
        batch.remove(comments);
        const auto m = createTable.match(batch);
        if (!m.hasMatch())
            continue;
        Table table;
        table.name = m.captured(1);
        for (const QString &def : splitDefinitions(m.captured(2))) {
            const auto key = keyClause.match(def);
            if (key.hasMatch()) {
                table.primaryKey = nameList(key.captured(1));
                continue;
            }
            if (constraint.match(def).hasMatch())
                continue;
            const auto c = columnDef.match(def);
            if (!c.hasMatch())
                continue;
            Column column;
            column.name = c.captured(1);
            column.sqlType = c.captured(2).simplified();
            column.type = fieldTypeOfSql(column.sqlType);
            // The rest is simplified and upper-cased so that "not   null" and "Primary Key" are
            // still found.
            const QString rest = c.captured(3).simplified().toUpper();
            column.notNull = rest.contains(QLatin1String("NOT NULL"));
            if (rest.contains(QLatin1String("PRIMARY KEY"))) {
                column.primaryKey = true;
                // An inline PRIMARY KEY replaces any earlier key list with this one column.
                table.primaryKey = {column.name};
            }
            // The index is stored before the append, so it equals the new column's position; with
            // a repeated column name, the hash points at the later one.
            table.index.insert(column.name.toLower(), int(table.columns.size()));
            table.columns << column;
        }
        // Key columns are marked only after every column is read, because a PRIMARY KEY clause may
        // come before the columns it names; key columns are forced NOT NULL, and names that match
        // no column are ignored.
        for (const QString &k : table.primaryKey) {
            const auto it = table.index.constFind(k.toLower());
            if (it != table.index.constEnd()) {
                table.columns[*it].primaryKey = true;
                table.columns[*it].notNull = true;
            }
        }
        // If a table name repeats, m_order lists it twice while the hash keeps the last
        // definition.
        catalog.m_order << table.name;
        catalog.m_tables.insert(table.name.toLower(), table);
    }
    return catalog;
}

const SchemaCatalog &SchemaCatalog::instance()
{
    // Built on first use; if the script resource is missing, the catalog is empty and every
    // look-up fails.
    static const SchemaCatalog catalog = fromScript(schemaScript());
    return catalog;
}

const SchemaCatalog::Table *SchemaCatalog::find(const QString &table) const
{
    // The returned pointer refers into m_tables and stays valid only while this catalog is
    // unchanged.
    const auto it = m_tables.constFind(table.trimmed().toLower());
    return it == m_tables.constEnd() ? nullptr : &*it;
}

const Column *SchemaCatalog::findColumn(const QString &table, const QString &column) const
{
    const Table *t = find(table);
    if (!t)
        return nullptr;
    const auto it = t->index.constFind(column.trimmed().toLower());
    // Returns a pointer into the table's column list, found through its lower-case index.
    return it == t->index.constEnd() ? nullptr : &t->columns[*it];
}

bool SchemaCatalog::hasTable(const QString &table) const
{
    return find(table) != nullptr;
}

QString SchemaCatalog::canonicalTable(const QString &table) const
{
    const Table *t = find(table);
    return t ? t->name : QString();
}

QList<Column> SchemaCatalog::columns(const QString &table) const
{
    const Table *t = find(table);
    return t ? t->columns : QList<Column>();
}

bool SchemaCatalog::hasColumn(const QString &table, const QString &column) const
{
    return findColumn(table, column) != nullptr;
}

QString SchemaCatalog::canonicalColumn(const QString &table, const QString &column) const
{
    const Column *c = findColumn(table, column);
    return c ? c->name : QString();
}

FieldType SchemaCatalog::columnType(const QString &table, const QString &column) const
{
    const Column *c = findColumn(table, column);
    return c ? c->type : FieldType::Unknown;
}

QStringList SchemaCatalog::primaryKey(const QString &table) const
{
    const Table *t = find(table);
    return t ? t->primaryKey : QStringList();
}

} // namespace leaf::schema
