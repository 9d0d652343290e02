/*
 * Reads a database value as Money, with null giving a default Money.
 */
#include "TillValues.h"

#include "dataset/FieldValue.h"

namespace leaf::till::value {

Money moneyOf(const QVariant &v)
{
    return isNull(v) ? Money() : fieldvalue::toMoney(v, QString());
}

} // namespace leaf::till::value
