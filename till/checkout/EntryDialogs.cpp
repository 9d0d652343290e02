/*
 * Bridges the checkout window to the entry dialogs of the dialogs library: quantity and price, the
 * list of goods sharing one sale code, and the goods picker. With LEAF_HAVE_TILL_DIALOGS the
 * values go into each dialog's own input type and its result comes back as LineValues or
 * GoodsChoice. Without the library every function returns nothing, so no goods can be entered.
 */
#include "EntryDialogs.h"

#include "TillLog.h"

#if LEAF_HAVE_TILL_DIALOGS
#include "dialogs/TCommonQryForm.h"
#include "dialogs/TGoodsListForm.h"
#include "dialogs/TRecordNPForm.h"
#endif

namespace leaf::till::entry {

#if LEAF_HAVE_TILL_DIALOGS

// Copies the start values together with the bar code and name into the dialog's input. A cancelled
// dialog gives nullopt, and the line is then left unchanged or not added.
std::optional<LineValues> askLine(RemoteData &remote, const QString &shopCode, const QString &barCode,
                                  const QString &goodsName, const LineValues &start, QWidget *parent)
{
    QtyPriceInput input;
    input.quantity = start.quantity;
    input.unit = start.unit;
    input.price = start.price;
    input.complimentary = start.complimentary;
    input.barcode = barCode;
    input.goodsName = goodsName;
    // The shop code is passed so that the dialog can query that shop's data through the remote
    // connection.
    const std::optional<QtyPriceResult> r = TRecordNPForm::ask(remote, shopCode, input, parent);
    if (!r)
        return std::nullopt;
    return LineValues{ r->quantity, r->unit, r->price, r->complimentary };
}

std::optional<GoodsChoice> chooseSameSaleCode(const DataPacket &rows, QWidget *parent)
{
    const auto pick = TGoodsListForm::ask(rows, parent);
    if (!pick)
        return std::nullopt;
    return GoodsChoice{ pick->barCode, pick->unitName };
}

std::optional<GoodsChoice> pickGoods(RemoteData &remote, const QString &shopCode, QWidget *parent)
{
    const auto pick = TCommonQryForm::ask(remote, shopCode, parent);
    // A pick that holds an empty bar code is treated as a cancel, so the quick box never receives
    // an empty code.
    if (!pick || pick->barCode.isEmpty())
        return std::nullopt;
    return GoodsChoice{ pick->barCode, pick->unitName };
}

#else

// Built without the dialogs library: goods cannot be entered.
std::optional<LineValues> askLine(RemoteData &, const QString &, const QString &, const QString &, const LineValues &, QWidget *)
{
    // Only askLine logs the missing library, because every goods entry and line change passes
    // through it.
    qCWarning(lcTill) << "the till was built without its entry dialogs";
    return std::nullopt;
}

std::optional<GoodsChoice> chooseSameSaleCode(const DataPacket &, QWidget *)
{
    return std::nullopt;
}

std::optional<GoodsChoice> pickGoods(RemoteData &, const QString &, QWidget *)
{
    return std::nullopt;
}

#endif

} // namespace leaf::till::entry
