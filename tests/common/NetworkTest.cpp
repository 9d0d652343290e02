/*
 * Tests IPConvert, which maps an IPv4 address to the broadcast address of its classful network.
 * First octets 1–126 keep one octet, 128–191 keep two, and 192–254 keep three; 0, 127 and 255 come
 * back unchanged. Surrounding spaces are ignored, and malformed text throws ConvertError. A second
 * test checks that GetIPs lists distinct IPv4 addresses, real ones before loopback, and puts a
 * real address first whenever the machine has one.
 */
#include "common/Errors.h"
#include "common/Network.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <gtest/gtest.h>

using namespace leaf::common;

TEST(IPConvert, BroadcastOfTheAddressClass)
{
    const struct {
        const char *address;
        const char *broadcast;
    } cases[] = {
        {"10.1.2.3", "10.255.255.255"},
        {"1.2.3.4", "1.255.255.255"},
        {"126.9.9.9", "126.255.255.255"},
        {"127.0.0.1", "127.0.0.1"},
        {"0.1.2.3", "0.1.2.3"},
        {"128.1.2.3", "128.1.255.255"},
        {"191.2.3.4", "191.2.255.255"},
        {"192.168.1.20", "192.168.1.255"},
        {"254.3.2.1", "254.3.2.255"},
        {"255.1.1.1", "255.1.1.1"},
        {" 172.16.5.4 ", "172.16.255.255"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IPConvert(QString::fromLatin1(c.address)), QString::fromLatin1(c.broadcast));
    }
}

TEST(IPConvert, RejectsMalformedAddresses)
{
    // An empty or blank string, a letter octet, a missing first octet, a space inside an octet and
    // a single number all throw.
    for (const char *address : {"", "   ", "abc.1.2.3", "x", ".1.2.3", "1 0.1.2.3", "192"}) {
        SCOPED_TRACE(address);
        EXPECT_THROW(IPConvert(QString::fromLatin1(address)), ConvertError);
    }
}

TEST(GetIPs, ListsDistinctIPv4AddressesWithLoopbackLast)
{
    const QStringList ips = GetIPs();
    bool seenLoopback = false;
    for (const QString &ip : ips) {
        SCOPED_TRACE(ip.toStdString());
        QHostAddress address;
        ASSERT_TRUE(address.setAddress(ip));
        EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
        // Each address appears only once in the list.
        EXPECT_EQ(ips.count(ip), 1);
        // Once a loopback entry is seen, any later real address fails the check.
        if (address.isLoopback())
            seenLoopback = true;
        else
            EXPECT_FALSE(seenLoopback) << "a real address after a loopback one";
    }

    // When the machine has a real IPv4 address, the first entry is one.
    bool hasRealAddress = false;
    // Up interfaces are checked separately, so the first-entry expectation applies only on
    // machines that have a real IPv4 address.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            hasRealAddress |= entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback();
    }
    if (hasRealAddress) {
        ASSERT_FALSE(ips.isEmpty());
        EXPECT_FALSE(QHostAddress(ips.first()).isLoopback());
    }
}
