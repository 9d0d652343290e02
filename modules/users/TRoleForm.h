/*
 * Declares the "权限组设置" window, which fills in TRightsForm's handlers for roles and owns the
 * TRoleData instance that the base class reads through.
 */
#pragma once

#include "TRightsForm.h"

namespace leaf::users {

// "权限组设置": the roles and their right strings.
class TRoleForm : public TRightsForm {
    Q_OBJECT
public:
    explicit TRoleForm(QWidget *parent = nullptr);

protected:
    void nodeSelected(QTreeWidgetItem *node) override;
    void addClicked() override;
    void modifyClicked() override;
    void changeClicked() override;
    void deleteClicked() override;
    void saveClicked() override;

private:
    TRoleData m_roles;
};

} // namespace leaf::users
