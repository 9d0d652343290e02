#pragma once

#include "goodspicker/GoodsPicker.h"

#include <optional>

namespace leaf::till {

// The till's goods picker "查询窗口": the shared goods picker that lists
// the shop's finished tea as soon as it is shown, finds goods whose goods
// number, name or sale code contains the typed text, lists in the order
// the database gives, ignores a click on the root and on column titles.
class TCommonQryForm : public common::GoodsPicker {
    Q_OBJECT
public:
    TCommonQryForm(RemoteData &remote, const QString &shopCode, QWidget *parent = nullptr);

    static common::GoodsPickerConfig tillConfig();

    // Runs the picker through leaf::ui::execDialog; the chosen row's bar
    // code, goods number and unit, nothing when cancelled or nothing listed.
    static std::optional<common::GoodsPick> ask(RemoteData &remote, const QString &shopCode, QWidget *parent = nullptr);
};

} // namespace leaf::till
