#pragma once

#include "money/Money.h"

#include <QVariant>

// Money as the till's models bind it and read it back.
namespace leaf::till::value {

inline QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

// A database value as money; null reads as zero.
Money moneyOf(const QVariant &v);

} // namespace leaf::till::value
