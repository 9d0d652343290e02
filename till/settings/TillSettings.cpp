/*
 * Reads five Config-section keys from the ini file named by common::sIniName() into a
 * TillSettings. It writes the three receipt header keys back through common::WriteString. Both
 * directions use the same shared section name.
 */
#include "TillSettings.h"

#include "common/Settings.h"
#include "settings/IniFile.h"

namespace leaf::till {

namespace {
const QString section = QStringLiteral("Config");
}

TillSettings TillSettings::read()
{
    const settings::IniFile file(common::sIniName());
    TillSettings s;
    s.ifStock = file.readString(section, QStringLiteral("IfStock"));
    s.ifPrice = file.readString(section, QStringLiteral("IfPrice"));
    s.shopName = file.readString(section, QStringLiteral("ShopName"));
    s.addParam = file.readString(section, QStringLiteral("AddParam"));
    s.addParam2 = file.readString(section, QStringLiteral("AddParam2"));
    return s;
}

// Keys are written one call at a time in this order, so a throw from a later write leaves the
// earlier keys already written.
void writeReceiptSettings(const QString &shopName, const QString &address, const QString &phone)
{
    common::WriteString(section, QStringLiteral("ShopName"), shopName);
    common::WriteString(section, QStringLiteral("AddParam"), address);
    common::WriteString(section, QStringLiteral("AddParam2"), phone);
}

} // namespace leaf::till
