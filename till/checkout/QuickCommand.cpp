#include "QuickCommand.h"

#include <QHash>
#include <QStringList>

namespace leaf::till {

QuickCommand QuickCommand::parse(const QString &text, bool atEndOfList)
{
    using K = Kind;
    static const QHash<QString, Kind> commands = {
        { QStringLiteral("+"), K::FocusMoney },       { QStringLiteral("0."), K::ClearBill },
        { QStringLiteral("1."), K::ToggleHelp },      { QStringLiteral("9."), K::Returns },
        { QStringLiteral("2."), K::MemberPicker },    { QStringLiteral("3."), K::ChargeBooking },
        { QStringLiteral("7."), K::Tasting },         { QStringLiteral("8."), K::GiftBooking },
        { QStringLiteral("//"), K::ShiftChange },     { QStringLiteral("4."), K::ChargeRepayment },
        { QStringLiteral("5."), K::BillDeletion },    { QStringLiteral("/."), K::Settings },
        { QStringLiteral("/"), K::Exit },
    };
    const auto it = commands.constFind(text);
    if (it != commands.constEnd())
        return { it.value(), 0 };
    if (atEndOfList)
        return { K::GoodsCode, 0 };

    static const QHash<QString, Kind> lineCommands = {
        { QStringLiteral("-"), K::DeleteLine }, { QStringLiteral("0"), K::PriorLine },
        { QStringLiteral("1"), K::NextLine },   { QStringLiteral("2"), K::FirstLine },
        { QStringLiteral("3"), K::LastLine },
    };
    const auto line = lineCommands.constFind(text);
    if (line != lineCommands.constEnd())
        return { line.value(), 0 };
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        bool ok = false;
        const double quantity = text.toDouble(&ok);
        return ok ? QuickCommand{ K::AdjustQuantity, quantity } : QuickCommand{ K::BadQuantity, 0 };
    }
    return { K::GoodsCode, 0 };
}

QString quickHelpText()
{
    static const std::pair<const char *, const char *> lines[] = {
        { "0.", "清空记录" }, { "1.", "显示帮助" }, { "2.", "查找茶友" }, { "3.", "记帐登记" },
        { "4.", "记帐还帐" }, { "5.", "销单登记" }, { "6.", "查找茶叶 " }, { "7.", "试泡登记" },
        { "8.", "送礼登记" }, { "9.", "退货登记" }, { "-", "删除当前记录" }, { "+", "结帐" },
        { "0", "上一条" },    { "1", "下一条" },    { "*", "返回快捷框" },  { "/.", "前台设置" },
        { "//", "交班" },     { "/", "退出" },
    };
    QStringList out;
    for (const auto &[command, text] : lines)
        out << QString::fromLatin1(command).leftJustified(8) + QString::fromUtf8(text);
    return out.join(u'\n');
}

} // namespace leaf::till
