#pragma once

#include <QString>
#include <QStringList>

namespace leaf::common {

// The IPv4 addresses of this computer in dotted notation: those of its
// host name in the order the resolver returns them, with loopback
// addresses last. When the name gives no address other than a loopback
// one (Debian maps the host name to 127.0.1.1), the addresses of the
// network interfaces that are up are added before the loopback ones.
// Empty when nothing is found. Blocks while the name is resolved.
QStringList GetIPs();

// The broadcast address of the address's class, by its first number a:
// 1-126 "a.255.255.255", 128-191 "a.b.255.255", 192-254 "a.b.c.255",
// otherwise the address itself. Blanks around the address are ignored.
// Throws ConvertError when the first part is not a number, or when the
// address lacks the parts its class needs.
QString IPConvert(const QString &address);

} // namespace leaf::common
