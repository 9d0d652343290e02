/*
 * Finds this computer's IPv4 addresses and turns an address into the broadcast address of its
 * class. GetIPs resolves the host name first and moves loopback addresses to the end. It looks at
 * the interfaces that are up only when no other address is left. On both paths addIPv4 drops IPv6
 * addresses and duplicates.
 */
#include "Network.h"

#include "Errors.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace leaf::common {

namespace {

void addIPv4(QStringList &list, const QHostAddress &address)
{
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return;
    const QString text = address.toString();
    if (!list.contains(text))
        list.append(text);
}

} // namespace

QStringList GetIPs()
{
    QStringList resolved;
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    if (info.error() == QHostInfo::NoError)
        for (const QHostAddress &address : info.addresses())
            addIPv4(resolved, address);

    QStringList found;
    QStringList loopback;
    for (const QString &text : std::as_const(resolved))
        (QHostAddress(text).isLoopback() ? loopback : found).append(text);

    if (found.isEmpty()) {
        for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
            const auto flags = interface.flags();
            if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry &entry : interface.addressEntries())
                if (!entry.ip().isLoopback())
                    addIPv4(found, entry.ip());
        }
    }
    return found + loopback;
}

QString IPConvert(const QString &address)
{
    const QString trimmed = address.trimmed();
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    bool ok = false;
    const int first = parts.first().toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(parts.first()));

    int kept;
    if (first >= 1 && first <= 126)
        kept = 1;
    else if (first >= 128 && first <= 191)
        kept = 2;
    else if (first >= 192 && first <= 254)
        kept = 3;
    else
        return trimmed;

    // For example, "192" alone has one part where its class needs three, so it throws.
    if (parts.size() < kept)
        throw ConvertError(QStringLiteral("'%1' is not a valid IP address").arg(trimmed));
    QStringList broadcast = parts.mid(0, kept);
    while (broadcast.size() < 4)
        broadcast.append(QStringLiteral("255"));
    return broadcast.join(QLatin1Char('.'));
}

} // namespace leaf::common
