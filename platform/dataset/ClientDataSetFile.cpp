// Local dataset files: an 8-byte magic, a 2-byte format version (big
// endian) and one CBOR map with the columns and every row with its values
// as read, its current values and its place in the change log.

#include "ClientDataSet.h"

#include "DataSetRecord.h"
#include "FieldValue.h"
#include "wire/WireCodec.h"

#include <QCborArray>
#include <QCborMap>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace leaf {

namespace {

// The length is given explicitly so that all 8 bytes, including the last, are part of the magic.
const QByteArray kMagic("LEAFCDS\x1a", 8);
constexpr quint16 kVersion = 1;
// The header is the 8-byte magic followed by the 2-byte version.
constexpr qsizetype kHeaderSize = 10;

// How a row stands in the file.
enum FileRowKind : int { AsRead = 0, Inserted = 1, Modified = 2, Deleted = 3 };

const QLatin1StringView kCols("cols");
const QLatin1StringView kRows("rows");

// Carries the reason a file cannot be read, inside loadFromFile's try block. The catch turns it
// into a DataSetError that names the path.
struct DamagedFile {
    QString why;
};

} // namespace

void ClientDataSet::saveToFile(const QString &path)
{
    checkActive();
    checkBrowseMode();
    // Each row is written as [kind, seq, base, values]. The base is written only for Modified and
    // Deleted rows, and the values are null for Deleted rows.
    QCborArray rows;
    for (const auto &r : m_records) {
        int kind;
        switch (r->change) {
        case Change::None: kind = AsRead; break;
        case Change::Insert: kind = Inserted; break;
        case Change::Modify: kind = Modified; break;
        case Change::Delete: kind = Deleted; break;
        default: continue;   // gone: neither here nor in the database
        }
        QCborArray row;
        row.append(kind);
        row.append(qint64(r->seq));
        row.append(kind == Modified || kind == Deleted ? wire::encodeValues(*r->base) : QCborValue(QCborValue::Null));
        row.append(kind == Deleted ? QCborValue(QCborValue::Null) : wire::encodeValues(r->values));
        rows.append(row);
    }
    QCborMap body;
    body.insert(kCols, wire::encodeColumns(m_columns));
    body.insert(kRows, rows);

    QByteArray bytes = kMagic;
    // The high byte comes first, so version 1 is written as 0x00 0x01.
    bytes.append(char(kVersion >> 8));
    bytes.append(char(kVersion & 0xff));
    bytes.append(QCborValue(body).toCbor());

    // QSaveFile replaces the file only when commit succeeds. A short write also counts as a
    // failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DataSetError(QStringLiteral("Cannot write the dataset file \"%1\": %2").arg(path, file.errorString()));
}

void ClientDataSet::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataSetError(QStringLiteral("Cannot open the dataset file \"%1\": %2").arg(path, file.errorString()));
    // Everything is built in local variables and the dataset is changed only at the end, so a file
    // that fails any check leaves the open dataset untouched.
    const QByteArray bytes = file.readAll();
    file.close();

    const auto damaged = [&path](const QString &why) {
        return DataSetError(QStringLiteral("The dataset file \"%1\" is damaged: %2").arg(path, why));
    };
    // A file that is too short or has the wrong magic is reported as not being a dataset file at
    // all, rather than as damaged.
    if (bytes.size() < kHeaderSize || !bytes.startsWith(kMagic))
        throw DataSetError(QStringLiteral("\"%1\" is not a dataset file").arg(path));
    const quint16 version = qFromBigEndian<quint16>(bytes.constData() + kMagic.size());
    if (version != kVersion)
        throw DataSetError(QStringLiteral("The dataset file \"%1\" has format version %2; this program reads version %3")
                               .arg(path).arg(version).arg(kVersion));

    QCborParserError parseError;
    const QCborValue root = QCborValue::fromCbor(bytes.mid(kHeaderSize), &parseError);
    if (parseError.error != QCborError::NoError)
        throw damaged(parseError.errorString());
    if (!root.isMap())
        throw damaged(QStringLiteral("no dataset body"));

    QList<Column> columns;
    std::vector<std::unique_ptr<Record>> records;
    quint64 lastSeq = 0;
    try {
        const QCborMap body = root.toMap();
        columns = wire::decodeColumns(body.value(kCols));
        const QCborValue rowsValue = body.value(kRows);
        if (!rowsValue.isArray())
            throw DamagedFile{QStringLiteral("no row list")};
        // A row must have exactly one value per column, and each value is coerced to its column's
        // type. A value that does not fit throws a DataSetError, which is caught below.
        const auto readValues = [&](const QCborValue &item) {
            const QVariantList raw = wire::decodeValues(item);
            if (raw.size() != columns.size())
                throw DamagedFile{QStringLiteral("a row has %1 values for %2 columns").arg(raw.size()).arg(columns.size())};
            QVariantList values;
            for (int c = 0; c < columns.size(); ++c)
                values.append(fieldvalue::coerced(raw[c], columns[c].type, columns[c].name));
            return values;
        };
        for (const QCborValue &item : rowsValue.toArray()) {
            const QCborArray row = item.toArray();
            // toArray gives an empty array for a value that is not an array, so isArray is checked
            // as well.
            if (!item.isArray() || row.size() != 4 || !row.at(0).isInteger() || !row.at(1).isInteger())
                throw DamagedFile{QStringLiteral("malformed row")};
            const qint64 kind = row.at(0).toInteger();
            const qint64 seq = row.at(1).toInteger();
            // Kinds must lie between 0 and 3, and seq must not be negative.
            if (kind < AsRead || kind > Deleted || seq < 0)
                throw DamagedFile{QStringLiteral("malformed row")};
            std::unique_ptr<Record> record;
            // A Deleted row is rebuilt from its stored base and marked deleted. Other rows are
            // rebuilt from their current values, and a Modified row then gets its base read
            // separately.
            if (kind == Deleted) {
                QVariantList base = readValues(row.at(2));
                record = newRecord(base, true);
                record->deleted = true;
            } else {
                record = newRecord(readValues(row.at(3)), kind == AsRead);
                if (kind == Modified)
                    record->base = readValues(row.at(2));
            }
            // The change is worked out again from the rebuilt fields. A Modified row whose base
            // equals its values becomes None and does not take the stored seq.
            updateChange(*record);
            if (record->change != Change::None) {
                record->seq = quint64(seq);
                lastSeq = std::max(lastSeq, quint64(seq));
            }
            records.push_back(std::move(record));
        }
    } catch (const DamagedFile &e) {
        throw damaged(e.why);
    } catch (const wire::WireError &e) {
        throw damaged(e.message());
    } catch (const DataSetError &e) {
        throw damaged(e.message());   // a value that does not fit its column
    }
    // The counter moves past the highest loaded seq. For example, with a loaded maximum of 7 and a
    // counter at 3, the counter becomes 8, so new changes sort after the loaded ones.
    m_nextSeq = std::max(m_nextSeq, lastSeq + 1);
    openWith(columns, std::move(records));
}

} // namespace leaf
