/*
 * Sends info, error and yes/no prompts to whichever message service is current, each with the
 * title SSysInfo.
 */
#include "Messages.h"

#include "Strconst.h"
#include "ui/MessageService.h"

namespace leaf::common {

void ShowMyInfo(const QString &text)
{
    ui::messageService().info(SSysInfo, text);
}

void ShowMyError(const QString &text)
{
    ui::messageService().error(SSysInfo, text);
}

QMessageBox::StandardButton ShowMyYesNo(const QString &text)
{
    return ui::messageService().question(SSysInfo, text, QMessageBox::Yes | QMessageBox::No);
}

} // namespace leaf::common
