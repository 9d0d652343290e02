/*
 * Keeps one sale bill in memory: a header row applied through the dspSaleBill provider and a local
 * line list. m_newBill defers StartBill, and with it the request for a bill number, until a member
 * is found or the first line is added. sameSaleCodeGoods may leave a goods lookup that FindGoods
 * reuses; FindGoods leaves the shop rows that AddLine and ChangeLine read. Line edits keep
 * m_total, the sum of the non-complimentary lines. Checkout writes lines, header and account steps
 * in one batch, and on success marks the next line as the start of a new bill. m_endOfList marks a
 * cursor position after the last line.
 */
#include "TBill.h"

#include "BillLines.h"
#include "BookingBatch.h"
#include "SaleMoney.h"
#include "TillLog.h"
#include "connection/TillMessages.h"
#include "dataset/FieldValue.h"
#include "remote/RemoteConnection.h"

namespace leaf::till {

namespace {

const QString dspCommon = QStringLiteral("dspCommon");

// The header columns a till bill writes; the provider writes them to
// SaleBill and leaves the others empty.
void createHeader(ClientDataSet &header)
{
    // Also clears any header row, which ClearBill and StartBill rely on.
    header.close();
    header.clearFieldDefs();
    const std::pair<const char *, FieldType> fields[] = {
        { "BillNo", FieldType::Text },     { "BillDate", FieldType::DateTime }, { "ShopCode", FieldType::Text },
        { "CustomerId", FieldType::Text }, { "Discount", FieldType::Float },    { "SaleSum", FieldType::Money },
        { "HavePay", FieldType::Money },   { "BackSum", FieldType::Money },     { "OutLay", FieldType::Money },
        { "AccountId", FieldType::Text },  { "IsClose", FieldType::Integer },   { "UseFlag", FieldType::Integer },
        { "OperCode", FieldType::Text },
    };
    for (const auto &[name, type] : fields)
        header.defineField(QString::fromLatin1(name), type);
    header.createDataSet();
}

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

Money moneyOf(const QVariant &v)
{
    // A null value becomes zero money.
    return isNull(v) ? Money() : fieldvalue::toMoney(v, QString());
}

// SaleBill.IsClose of each booking kind.
int closeState(BookingKind kind)
{
    switch (kind) {
    case BookingKind::Sale: return 1;
    case BookingKind::Charge: return 0;
    case BookingKind::Gift: return 3;
    }
    // Reached only by a value cast to BookingKind that is none of the three enumerators.
    return 0;
}

} // namespace

TBill::TBill(RemoteConnection &connection, const SaleContext &who, const BillOptions &options)
    : m_conn(connection)
    , m_who(who)
    , m_options(options)
{
    // Applied through dspSaleBill, whose own statement names SaleBill.
    m_header.setRemoteServer(&m_conn);
    m_header.setProviderName(QStringLiteral("dspSaleBill"));
    createHeader(m_header);
    line::createLineList(m_lines);
    // Left closed, so no lines exist until StartBill recreates and opens the list.
    m_lines.close();
}

TBill::~TBill() = default;

Money TBill::amountDue() const
{
    // Discount is in tenths, so the default of 10 returns m_total as it is.
    return till::amountDue(m_total, m_discount);
}

// --- Cursor

bool TBill::atEndOfList() const
{
    // Also true when there are no lines, so every cursor move below stops there.
    return !hasLines() || m_endOfList;
}

void TBill::movePrior()
{
    if (!hasLines())
        return;
    // At record 1 the dataset stays put; only the end mark is cleared.
    if (m_lines.recNo() > 1)
        m_lines.prior();
    m_endOfList = false;
}

void TBill::moveNext()
{
    if (atEndOfList())
        return;
    // At the last record the cursor moves onto the end mark instead of the dataset.
    if (m_lines.recNo() >= m_lines.recordCount())
        m_endOfList = true;
    else
        m_lines.next();
}

void TBill::moveFirst()
{
    if (!hasLines())
        return;
    m_lines.first();
    m_endOfList = false;
}

void TBill::moveLast()
{
    if (!hasLines())
        return;
    // The cursor rests after the last line, not on it.
    m_lines.last();
    m_endOfList = true;
}

void TBill::lineChosen()
{
    // Picking a line takes the cursor off the end mark.
    if (hasLines())
        m_endOfList = false;
}

// --- Bill

void TBill::StartBill(const QDate &saleDate)
{
    // The number first: when the server refuses, the engine stays as it was.
    const QString number = m_conn.call(QStringLiteral("GetSaleBillNo"), { m_who.shopCode, saleDate }).result.toString();
    // Clearing the member here is why FindMember starts the bill before it stores the member.
    m_newBill = false;
    m_total = Money();
    m_memberNo.clear();
    m_memberName.clear();
    m_discount = 10;
    m_billNo = number;

    createHeader(m_header);
    m_header.append();
    m_header.setFieldValue(QStringLiteral("BillNo"), m_billNo);
    // A placeholder date; Checkout replaces it with the sale date and time.
    m_header.setFieldValue(QStringLiteral("BillDate"), QDateTime::currentDateTime());
    m_header.setFieldValue(QStringLiteral("OperCode"), m_who.operCode);
    m_header.setFieldValue(QStringLiteral("ShopCode"), m_who.shopCode);
    m_header.setFieldValue(QStringLiteral("Discount"), 10.0);
    m_header.setFieldValue(QStringLiteral("IsClose"), 0);
    m_header.setFieldValue(QStringLiteral("UseFlag"), 0);
    m_header.setFieldValue(QStringLiteral("SaleSum"), money(Money()));
    m_header.setFieldValue(QStringLiteral("HavePay"), money(Money()));
    m_header.setFieldValue(QStringLiteral("BackSum"), money(Money()));
    m_header.post();

    // Recreating the list drops every line of the previous bill.
    line::createLineList(m_lines);
    m_endOfList = true;
    qCDebug(lcTill).noquote() << "bill" << m_billNo << "started";
}

void TBill::clearMember()
{
    m_memberNo.clear();
    m_memberName.clear();
    m_memberTel.clear();
    // The bill and its lines stay; only the discount goes back to full price.
    m_discount = 10;
}

bool TBill::FindMember(const QString &number, const QDate &saleDate)
{
    // Only members in use (UseFlag 1) with a card type are found; the card type supplies the
    // discount.
    const DataPacket p = m_conn.query(
        QStringLiteral("SELECT C.CustomerId, C.CustomerName, C.Tel, CT.Discount FROM Customers C, CT_CardType CT "
                       "WHERE C.CardType = CT.Code AND C.CustomerId = ? AND C.UseFlag = 1"),
        { number });
    // An unknown number clears any member and leaves a bill that has not started unstarted.
    if (p.rows.isEmpty()) {
        clearMember();
        return false;
    }
    // StartBill clears the member fields, so it must run before they are set.
    if (m_newBill)
        StartBill(saleDate);
    const QVariantList &row = p.rows.first();
    m_memberNo = row.value(0).toString();
    m_memberName = row.value(1).toString();
    m_memberTel = row.value(2).toString();
    // A null discount is read as 0.0.
    m_discount = isNull(row.value(3)) ? 0.0 : fieldvalue::toFloat(row.value(3), QStringLiteral("Discount"));
    return true;
}

// --- Goods

DataPacket TBill::sameSaleCodeGoods(const QString &code)
{
    // The lookup is kept, so a FindGoods for the same code reuses its rows without a second read.
    m_lookup = GoodsLookup::run(m_conn, code, m_who.shopCode, m_options.proposePrice ? &m_memberNo : nullptr);
    return m_lookup->sameSaleCodeRows();
}

std::optional<GoodsHit> TBill::FindGoods(const QString &code, const QString &unit)
{
    std::optional<GoodsLookup> lookup;
    // Swapping takes the cached lookup out, so it serves at most one FindGoods.
    lookup.swap(m_lookup);
    if (!lookup || lookup->code() != code)
        lookup = GoodsLookup::run(m_conn, code, m_who.shopCode, m_options.proposePrice ? &m_memberNo : nullptr);
    // Kept for AddLine and ChangeLine, which read stock and goods fields from these rows.
    m_goodsRows = lookup->shopRows(unit);
    const DataPacket &rows = *m_goodsRows;
    if (rows.rows.isEmpty())
        return std::nullopt;

    GoodsHit hit;
    // The first of the shop's rows is the hit.
    hit.barCode = packetValue(rows, 0, QStringLiteral("BarCode")).toString().trimmed();
    hit.goodsName = packetValue(rows, 0, QStringLiteral("GoodsName")).toString();
    hit.unitName = packetValue(rows, 0, QStringLiteral("UnitName")).toString().trimmed();
    hit.goodsKind = packetValue(rows, 0, QStringLiteral("SortType")).toInt();
    // A goods number starting with '0' sets the kind to 2, whatever the sort type says.
    if (packetValue(rows, 0, QStringLiteral("GoodsID")).toString().startsWith(u'0'))
        hit.goodsKind = 2;
    if (m_options.proposePrice) {
        // The sale price comes first; LastPrice, present only when proposePrice asked for it, is
        // used when the sale price is zero.
        hit.proposedPrice = moneyOf(packetValue(rows, 0, QStringLiteral("SalePrice")));
        if (hit.proposedPrice.isZero())
            hit.proposedPrice = moneyOf(packetValue(rows, 0, QStringLiteral("LastPrice")));
    }
    return hit;
}

std::optional<int> TBill::lookupRow(const QString &field, const QString &value, const QString &unit) const
{
    if (!m_goodsRows)
        return std::nullopt;
    for (int r = 0; r < m_goodsRows->rows.size(); ++r) {
        // The first row whose field and unit both match exactly.
        if (packetValue(*m_goodsRows, r, field).toString() == value
            && packetValue(*m_goodsRows, r, QStringLiteral("UnitName")).toString() == unit)
            return r;
    }
    return std::nullopt;
}

bool TBill::stockTooLow(double stocks, double wanted) const
{
    // Without the IfStock switch, short stock is always allowed.
    if (!m_options.refuseShortStock || stocks >= wanted)
        return false;
    ShowAdminWarning(QStringLiteral("库存不足！"));
    return true;
}

bool TBill::AddLine(const QString &barCode, const QDate &saleDate, int goodsKind, const QString &unit,
                    bool complimentary, Money price, double quantity)
{
    // AddLine needs a preceding FindGoods that found rows.
    if (!m_goodsRows || m_goodsRows->rows.isEmpty()) {
        qCWarning(lcTill) << "AddLine without a goods row";
        return false;
    }
    const std::optional<int> located = lookupRow(QStringLiteral("BarCode"), barCode, unit);
    // Fields come from the matching row, or from row 0 when the bar code and unit match none.
    const auto goods = [&](const char *name) { return packetValue(*m_goodsRows, located.value_or(0), QString::fromLatin1(name)); };
    // Checked before the bill starts, so a refused line uses no bill number.
    if (located && stockTooLow(goods("Stocks").toDouble(), quantity))
        return false;
    // The stock check comes before this, so a refused line uses no bill number.
    if (m_newBill)
        StartBill(saleDate);

    // For example, a price of 12.5 times a quantity of 2 gives 25; complimentary lines carry 0.
    const Money sum = complimentary ? Money() : price.times(quantity);
    m_lines.append();
    m_lines.setFieldValue(line::BillNo, m_billNo);
    m_lines.setFieldValue(line::GoodsId, goods("GoodsID"));
    m_lines.setFieldValue(line::BarCode, goods("BarCode"));
    m_lines.setFieldValue(line::SaleCode, goods("SaleCode"));
    m_lines.setFieldValue(line::GoodsName, goods("GoodsName"));
    m_lines.setFieldValue(line::CostPrice, goods("CostPrice"));
    m_lines.setFieldValue(line::TranceRate, goods("TranceRate"));
    // The stock is copied when the line is added; AdjustQuantity later checks against this copy.
    m_lines.setFieldValue(line::Stocks, goods("Stocks"));
    m_lines.setFieldValue(line::UnitName, unit);
    m_lines.setFieldValue(line::StockNum, quantity);
    m_lines.setFieldValue(line::Price, money(price));
    // PriceNum equals Price until Checkout rescales the line.
    m_lines.setFieldValue(line::PriceNum, money(price));
    m_lines.setFieldValue(line::BillSum, money(sum));
    m_lines.setFieldValue(line::IsSubJoin, complimentary);
    m_lines.setFieldValue(line::GoodsKind, goodsKind);
    m_lines.setFieldValue(line::GoodsNum, line::quantityText(quantity));
    m_lines.post();
    // The cursor now stands on the new line.
    m_endOfList = false;
    if (!complimentary)
        m_total += sum;
    return true;
}

void TBill::AdjustQuantity(double delta)
{
    // Acts on the current line; nothing happens at the end mark.
    if (atEndOfList())
        return;
    const Field stockNum = m_lines.fieldByName(line::StockNum);
    const double quantity = stockNum.asFloat() + delta;
    // The 0.00001 margin absorbs float error: with stock 5, a quantity of 5.000001 passes.
    if (m_options.refuseShortStock && m_lines.fieldByName(line::Stocks).asFloat() + 0.00001 < quantity) {
        ShowAdminWarning(QStringLiteral("库存不足！"));
        return;
    }
    m_lines.edit();
    // For example, a price of 10 with delta -1 lowers both BillSum and the total by 10;
    // complimentary lines keep both.
    if (!m_lines.fieldByName(line::IsSubJoin).asBool()) {
        const Money change = m_lines.fieldByName(line::Price).asMoney().times(delta);
        m_total += change;
        m_lines.setFieldValue(line::BillSum, money(m_lines.fieldByName(line::BillSum).asMoney() + change));
    }
    m_lines.setFieldValue(line::StockNum, quantity);
    m_lines.setFieldValue(line::GoodsNum, line::quantityText(quantity));
    m_lines.post();
}

void TBill::ChangeLine(bool complimentary, const QString &unit, Money price, double quantity)
{
    if (!hasLines())
        return;
    // Located by the current line's goods number among the rows of the last FindGoods; stock is
    // checked only when a row matches.
    const std::optional<int> located = lookupRow(QStringLiteral("GoodsID"), m_lines.fieldByName(line::GoodsId).asString(), unit);
    if (located && stockTooLow(packetValue(*m_goodsRows, *located, QStringLiteral("Stocks")).toDouble(), quantity))
        return;
    // The old sum and flag are read before the edit overwrites them.
    const Money oldSum = m_lines.fieldByName(line::BillSum).asMoney();
    const bool wasComplimentary = m_lines.fieldByName(line::IsSubJoin).asBool();
    const Money sum = complimentary ? Money() : price.times(quantity);

    m_lines.edit();
    m_lines.setFieldValue(line::Price, money(price));
    m_lines.setFieldValue(line::StockNum, quantity);
    m_lines.setFieldValue(line::UnitName, unit);
    m_lines.setFieldValue(line::BillSum, money(sum));
    m_lines.setFieldValue(line::PriceNum, money(price));
    m_lines.setFieldValue(line::IsSubJoin, complimentary);
    m_lines.setFieldValue(line::GoodsNum, line::quantityText(quantity));
    m_lines.post();
    m_endOfList = false;

    // For example, turning a line of 2 × 10 complimentary takes 20 off the total and adds nothing.
    if (!wasComplimentary)
        m_total -= oldSum;
    if (!complimentary)
        m_total += sum;
}

void TBill::DeleteLine()
{
    // Nothing is deleted at the end mark.
    if (atEndOfList())
        return;
    if (!m_lines.fieldByName(line::IsSubJoin).asBool())
        m_total -= m_lines.fieldByName(line::BillSum).asMoney();
    m_lines.deleteRecord();
    // After a delete the cursor is on a remaining line, so the end mark is set only when the list
    // is empty.
    m_endOfList = m_lines.isEmpty();
}

void TBill::ClearBill()
{
    createHeader(m_header);
    m_lines.close();
    m_goodsRows.reset();
    m_lookup.reset();
    // The next member or line starts a new bill with a new number.
    m_newBill = true;
    m_total = Money();
    m_memberNo.clear();
    m_memberName.clear();
    m_discount = 10;
    m_endOfList = true;
}

// --- Checkout

void TBill::rescale(Money amount)
{
    m_lines.beginUpdate();
    for (int r = 1; r <= m_lines.recordCount(); ++r) {
        m_lines.setRecNo(r);
        Money unitPrice = m_lines.fieldByName(line::Price).asMoney();
        // A line with no positive price falls back to its SalePrice field.
        if (unitPrice <= Money())
            unitPrice = m_lines.fieldByName(line::SalePrice).asMoney();
        // m_total is the undiscounted total, and rescale leaves it unchanged.
        const Money price = rescaledPrice(unitPrice, m_lines.fieldByName(line::StockNum).asFloat(), amount, m_total);
        m_lines.edit();
        m_lines.setFieldValue(line::Price, money(price));
        m_lines.setFieldValue(line::PriceNum, money(price));
        m_lines.post();
    }
    m_lines.endUpdate();
    m_lines.first();
    m_endOfList = false;
}

void TBill::restorePrices(const QList<Money> &prices)
{
    m_lines.beginUpdate();
    // Prices are given in record order; extra entries are ignored.
    for (int r = 1; r <= m_lines.recordCount() && r <= prices.size(); ++r) {
        m_lines.setRecNo(r);
        m_lines.edit();
        m_lines.setFieldValue(line::Price, money(prices[r - 1]));
        m_lines.setFieldValue(line::PriceNum, money(prices[r - 1]));
        m_lines.post();
    }
    m_lines.endUpdate();
    m_lines.first();
}

std::optional<Money> TBill::cardFeeFor(const QString &account, Money amount)
{
    const DataPacket p = m_conn.query(
        QStringLiteral("SELECT Poundage, MaxCharge, MinCharge FROM Account WHERE AccountID = ? AND UseFlag = 1 AND ShopCode = ?"),
        { account, m_who.shopCode });
    if (p.rows.isEmpty())
        return std::nullopt;
    const QVariantList &row = p.rows.first();
    // A null poundage counts as 0, so only the minimum charge can apply.
    const double poundage = isNull(row.value(0)) ? 0.0 : fieldvalue::toFloat(row.value(0), QStringLiteral("Poundage"));
    return cardFee(amount, poundage, moneyOf(row.value(1)), moneyOf(row.value(2)));
}

CheckoutResult TBill::Checkout(BookingKind kind, PaymentKind payment, const QString &account,
                               const QDateTime &saleDateTime, Money amount)
{
    CheckoutResult result;
    // With no lines, nothing is written and booked stays false.
    if (!hasLines())
        return result;

    Booking booking;
    booking.kind = kind;
    booking.payment = payment;
    booking.account = account;
    booking.saleDateTime = saleDateTime;
    booking.amount = amount;
    booking.billNo = m_billNo;
    booking.shopCode = m_who.shopCode;
    booking.shopName = m_who.shopName;
    booking.operCode = m_who.operCode;
    booking.memberNo = m_memberNo;
    booking.memberName = m_memberName;

    QList<Money> pricesBefore;
    bool rescaled = false;
    try {
        if (payment == PaymentKind::Card) {
            // Checked before anything is written: a card account that is
            // missing or not in use books nothing.
            const std::optional<Money> fee = cardFeeFor(account, amount);
            if (!fee) {
                ShowAdminWarning(QStringLiteral("账户参数查询失败！"));
                return result;
            }
            booking.fee = *fee;
        }

        // Kept so a failed checkout can put back the prices rescale changes.
        for (int r = 0; r < m_lines.recordCount(); ++r)
            pricesBefore.append(moneyOf(m_lines.valueAt(r, m_lines.columnIndex(line::Price))));
        // A zero amount, or one equal to the amount due, books the prices unchanged. For example,
        // a total of 100 at discount 9 is due 90, and an amount of 85 rescales the lines.
        if (!amount.isZero() && amount != amountDue()) {
            rescale(amount);
            rescaled = true;
        }

        // Read after any rescale, so priceNum carries the booked amount.
        for (int r = 0; r < m_lines.recordCount(); ++r) {
            const auto value = [&](const QString &f) { return m_lines.valueAt(r, m_lines.columnIndex(f)); };
            BookingLine l;
            l.goodsId = value(line::GoodsId).toString();
            l.unitName = value(line::UnitName).toString();
            l.barCode = value(line::BarCode).toString();
            l.stocks = value(line::Stocks).toDouble();
            l.quantity = value(line::StockNum).toDouble();
            l.priceNum = moneyOf(value(line::PriceNum));
            l.complimentary = value(line::IsSubJoin).toBool();
            booking.lines.append(l);
        }

        m_header.first();
        m_header.edit();
        m_header.setFieldValue(QStringLiteral("CustomerId"), m_memberNo);
        m_header.setFieldValue(QStringLiteral("Discount"), m_discount);
        m_header.setFieldValue(QStringLiteral("BillDate"), saleDateTime);
        m_header.setFieldValue(QStringLiteral("AccountId"), account.isEmpty() ? QVariant() : QVariant(account));
        m_header.setFieldValue(QStringLiteral("SaleSum"), money(amount));
        m_header.setFieldValue(QStringLiteral("IsClose"), closeState(kind));
        // Only a sale records the amount as paid; charge and gift bills record 0.
        m_header.setFieldValue(QStringLiteral("HavePay"), money(kind == BookingKind::Sale ? amount : Money()));
        // The header holds null when there is no card fee.
        m_header.setFieldValue(QStringLiteral("OutLay"), booking.fee > Money() ? money(booking.fee) : QVariant());
        m_header.post();

        // The header goes between the line and takings steps and the charge and fee steps.
        Batch batch;
        appendLineAndTakingSteps(batch, booking);
        m_header.addToBatch(batch);
        appendChargeAndFeeSteps(batch, booking);
        m_conn.batch(batch);
        // The header changes are committed only after the server has taken the whole batch.
        m_header.commitBatch();
    } catch (const std::exception &e) {
        // RemoteError from the server, DataSetError from a line: nothing
        // was stored, the bill stays open as it was.
        qCWarning(lcTill).noquote() << "checkout of" << m_billNo << "failed:" << QString::fromUtf8(e.what());
        // Drops the header's pending changes; the header edits are undone with them.
        m_header.cancelBatch();
        if (rescaled)
            restorePrices(pricesBefore);
        ShowAdminWarning(QStringLiteral("结帐失败！"));
        return result;
    }

    result.booked = true;
    result.billNo = m_billNo;
    result.amount = amount;
    result.fee = booking.fee;
    qCInfo(lcTill).noquote() << "bill" << m_billNo << "booked, kind" << int(kind) << "amount" << amount.toString();
    // Only the member number is cleared here; StartBill resets the rest when the next bill begins.
    m_newBill = true;
    m_lines.close();
    m_goodsRows.reset();
    m_memberNo.clear();
    m_endOfList = true;
    return result;
}

QList<Employee> TBill::salesPeople()
{
    // Only employees in use (UseFlag 1).
    const DataPacket p = m_conn.query(QStringLiteral("SELECT EmployeeId, EmployeeName FROM Employees WHERE UseFlag = 1"));
    QList<Employee> out;
    for (const QVariantList &row : p.rows)
        out.append({ row.value(0).toString(), row.value(1).toString() });
    return out;
}

void TBill::recordSaleManAndRemark(const QString &billNo, const QString &saleManId, const QString &remark)
{
    QStringList sets;
    QVariantList params;
    // Only non-empty values are written; with both empty there is no statement. For example, a
    // remark alone gives "UPDATE SaleBill SET Remark = ? WHERE BillNo = ?".
    if (!saleManId.isEmpty()) {
        sets << QStringLiteral("SaleMan = ?");
        params << saleManId;
    }
    if (!remark.isEmpty()) {
        sets << QStringLiteral("Remark = ?");
        params << remark;
    }
    if (sets.isEmpty())
        return;
    // The bill number is trimmed and comes last, matching the WHERE placeholder.
    params << billNo.trimmed();
    m_conn.exec(QStringLiteral("UPDATE SaleBill SET %1 WHERE BillNo = ?").arg(sets.join(QStringLiteral(", "))), params);
}

} // namespace leaf::till
