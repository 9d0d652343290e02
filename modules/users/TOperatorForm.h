#pragma once

#include "TOperatorData.h"
#include "TRightsForm.h"

class QComboBox;

namespace leaf::users {

// "操作员设置": the operators of a shop under their roles, their extra
// rights, and the operator dialog. A supervisor chooses the shop (or the
// supervisors, "总仓用户"); anyone else sees his own shop only.
class TOperatorForm : public TRightsForm {
    Q_OBJECT
public:
    explicit TOperatorForm(QWidget *parent = nullptr);

protected:
    void nodeSelected(QTreeWidgetItem *node) override;
    void addClicked() override;
    void modifyClicked() override;
    void changeClicked() override;
    void deleteClicked() override;
    void saveClicked() override;

private:
    void loadTree();
    QString roleRights(const OperatorNode *node) const;

    TOperatorData m_operators;
    QList<ShopEntry> m_shops;
    QComboBox *cmbShop;
};

} // namespace leaf::users
