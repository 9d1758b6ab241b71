#include "lib/source/TextDialogs.h"

#include "lib/foundation/ovkIOService.h"
#include "platform/core/LineBreak.h"

#include <utility>

namespace {

TextDialogs &installed()
{
    static TextDialogs dialogs;
    return dialogs;
}

} // namespace

TextDialogs installTextDialogs(TextDialogs dialogs)
{
    return std::exchange(installed(), std::move(dialogs));
}

bool ShowSQLErrorDialog(const QString &Caption, QString &SQLText, bool AllowRetry, const QString &ErrorPos)
{
    // Nobody answers the window of an unattended run: the error goes to the service, and nothing is retried.
    if (const InterfacePtr<IovkIOService> service = GetGlobalIOService(); service && service->BatchActive()) {
        service->Error(Caption + CRLF + SQLText, QString(), QStringLiteral("ShowSQLErrorDialog"), nullptr, false);
        return false;
    }
    const auto &show = installed().showSqlError;
    return show ? show(Caption, SQLText, AllowRetry, ErrorPos) : false;
}

void ShowMemoDialog(const QString &Caption, const QString &Text, bool WordWrap, int Height, int Width)
{
    // Nobody closes the window of an unattended run: the text goes to the service as an information.
    if (const InterfacePtr<IovkIOService> service = GetGlobalIOService(); service && service->BatchActive()) {
        service->Info(Caption + CRLF + Text, QStringLiteral("ShowMemoDialog"));
        return;
    }
    if (const auto &show = installed().showMemo)
        show(Caption, Text, WordWrap, Height, Width);
}
