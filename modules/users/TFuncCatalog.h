#pragma once

#include <QList>
#include <QString>

namespace leaf::users {

// One row of the function catalog Sys_Func: a group (tag 0, a 2-character
// id) or a function (its tag, an id beginning with its group's id).
struct FuncRow {
    QString funcId;
    int tag = 0;
    QString name;    // FuncName; empty for a group
    QString group;   // FuncDesc
    bool checked = false;
};

// The catalog as the rights grid shows it: one check box per row showing
// a right string, the group rule, and the right strings built back from
// the boxes.
class TFuncCatalog {
public:
    void setRows(QList<FuncRow> rows) { m_rows = std::move(rows); }
    const QList<FuncRow> &rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    bool isGroup(int row) const;

    // Checks each function whose position holds "1"; then a group is
    // checked when all its functions are (a group without any is checked).
    void showRights(const QString &rights);
    // A click in the check box: a function's box flips; a group's flips
    // and so does the box of every function of the group.
    void toggle(int row);
    void uncheckAll();

    // "1" at the tag of every checked function (tags 1 to 50).
    QString rightString() const;
    // The rights checked beyond those the role grants already.
    QString extraRights(const QString &roleRights) const;

private:
    bool belongsTo(int row, int group) const;

    QList<FuncRow> m_rows;
};

} // namespace leaf::users
