/*
 * Keeps check states for the catalog rows: showRights sets them from a right string, toggle
 * applies a click, and rightString and extraRights turn the boxes back into right strings through
 * core::rights. Group membership goes by id prefix, and a group's state is worked out only from
 * the rows after it.
 */
#include "TFuncCatalog.h"

#include "leafcore/Rights.h"

namespace leaf::users {

namespace rights = core::rights;

bool TFuncCatalog::isGroup(int row) const
{
    const FuncRow &r = m_rows.at(row);
    return r.tag == 0 && r.funcId.size() <= 2;
}

bool TFuncCatalog::belongsTo(int row, int group) const
{
    const QString &id = m_rows.at(row).funcId;
    const QString &groupId = m_rows.at(group).funcId;
    // The prefix must be strict: with group "01", "0103" belongs, but "01" itself and "02" do not.
    return id.size() > groupId.size() && id.startsWith(groupId);
}

void TFuncCatalog::showRights(const QString &rightPic)
{
    for (FuncRow &r : m_rows)
        r.checked = rights::isControlled(r.tag) && rights::allows(rightPic, r.tag);
    for (int g = 0; g < size(); ++g) {
        if (!isGroup(g))
            continue;
        bool all = true;
        // Only later rows are scanned, so functions must follow their group; the scan stops at the
        // first unchecked member.
        for (int i = g + 1; i < size() && all; ++i)
            if (belongsTo(i, g) && !m_rows.at(i).checked)
                all = false;
        m_rows[g].checked = all;
    }
}

void TFuncCatalog::toggle(int row)
{
    m_rows[row].checked = !m_rows[row].checked;
    if (!isGroup(row))
        return;
    for (int i = row + 1; i < size(); ++i)
        if (belongsTo(i, row))
            m_rows[i].checked = !m_rows[i].checked;
}

void TFuncCatalog::uncheckAll()
{
    for (FuncRow &r : m_rows)
        r.checked = false;
}

QString TFuncCatalog::rightString() const
{
    QString result = rights::none();
    for (const FuncRow &r : m_rows)
        if (r.checked && rights::isControlled(r.tag))
            result = rights::granted(result, r.tag);
    return result;
}

QString TFuncCatalog::extraRights(const QString &roleRights) const
{
    const QString role = rights::normalized(roleRights);
    const QString checked = rightString();
    QString result = rights::none();
    for (int i = 0; i < rights::Length; ++i)
        if (checked.at(i) == QLatin1Char('1') && role.at(i) == QLatin1Char('0'))
            result[i] = QLatin1Char('1');
    return result;
}

} // namespace leaf::users
