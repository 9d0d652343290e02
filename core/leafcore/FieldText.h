#pragma once

#include <QString>
#include <QVariant>

namespace leaf::core {

// The value a text box gives a field: its text, or null when it is empty.
// Empty boxes must store null and never an empty "null string", which the
// database keeps as NULL while the change log would look for it as text.
inline QVariant fieldText(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace leaf::core
