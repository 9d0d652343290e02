#pragma once

#include "TConditionQueryForm.h"

namespace leaf::basedata {

// The employees' query: by code and by name, each matched exactly.
class TEmployeeQueryForm : public TConditionQueryForm {
    Q_OBJECT
public:
    explicit TEmployeeQueryForm(QWidget *parent = nullptr);
};

} // namespace leaf::basedata
