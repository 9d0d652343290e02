#include "TillMessages.h"

#include "ui/MessageService.h"

namespace leaf::till {

void ShowAdminWarning(const QString &text)
{
    ui::messageService().warning(SAdminCaption, text);
}

bool AskAdmin(const QString &text)
{
    return ui::messageService().question(SAdminCaption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void tipInfo(const QString &text, const QString &caption)
{
    ui::messageService().info(caption, text);
}

void tipError(const QString &text, const QString &caption)
{
    ui::messageService().error(caption, text);
}

void tipWarning(const QString &text, const QString &caption)
{
    ui::messageService().warning(caption, text);
}

} // namespace leaf::till
