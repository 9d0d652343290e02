#pragma once

#include <QString>

namespace leaf::till {

// What a text confirmed in the quick box asks for. The same text means a
// goods code at the end of the line list and a line command elsewhere.
struct QuickCommand {
    enum class Kind {
        FocusMoney,      // "+"
        ClearBill,       // "0."
        ToggleHelp,      // "1."
        Returns,         // "9."
        MemberPicker,    // "2."
        ChargeBooking,   // "3."
        Tasting,         // "7."
        GiftBooking,     // "8."
        ShiftChange,     // "//"
        ChargeRepayment, // "4."
        BillDeletion,    // "5."
        Settings,        // "/."
        Exit,            // "/"
        DeleteLine,      // "-" on a line
        AdjustQuantity,  // "+n" / "-n" on a line
        BadQuantity,     // "+x" / "-x" on a line, x not a number
        PriorLine,       // "0"
        NextLine,        // "1"
        FirstLine,       // "2"
        LastLine,        // "3"
        GoodsCode,       // anything else
    };
    Kind kind = Kind::GoodsCode;
    double quantity = 0;   // AdjustQuantity

    // `text` is the trimmed box text, not empty.
    static QuickCommand parse(const QString &text, bool atEndOfList);
};

// The help panel's text: one line per command.
QString quickHelpText();

} // namespace leaf::till
