#pragma once

#include <QString>
#include <QVariant>

namespace leaf {

// The value classes that travel between server and clients. A null value
// of any class is an invalid QVariant.
enum class FieldType : int {
    Unknown = 0,
    Text = 1,
    Integer = 2,   // qint64
    Float = 3,     // double
    Money = 4,     // leaf::Money
    DateTime = 5,  // QDateTime, local time, millisecond precision
    Boolean = 6,   // bool
    Bytes = 7,     // QByteArray
};

QString fieldTypeName(FieldType type);
FieldType fieldTypeFromName(const QString &name);

// Converts a value of any origin (database driver, file, typed text) into
// the canonical C++ form of the class; returns a null value for null input.
// Returns false when the value cannot be read as that class.
bool coerceValue(const QVariant &in, FieldType type, QVariant *out);

// True when the variant holds no value. A null QString counts as null too:
// the database stores it as NULL, so it must be compared as one.
inline bool isNull(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.metaType().id() == QMetaType::QString)
        return static_cast<const QString *>(v.constData())->isNull();
    return false;
}

} // namespace leaf
