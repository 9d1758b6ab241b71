#pragma once

// The data layer's two modal text windows: the failed statement (with an optional retry) and a plain text.
// Their window implementation belongs to the controls, which sit above this library and install it here; without
// one installed nothing is shown and no retry is offered. While the user-interaction service runs unattended
// (batch mode), the failed statement goes to the service as an error instead, and no retry is offered; the plain
// text goes to it as an information.

#include <QString>

#include <functional>

struct TextDialogs {
    // Shows the failed statement; true only when the user chose retry, with SQLText then holding the edited text.
    std::function<bool(const QString &Caption, QString &SQLText, bool AllowRetry, const QString &ErrorPos)>
        showSqlError;
    std::function<void(const QString &Caption, const QString &Text, bool WordWrap, int Height, int Width)> showMemo;
};

// Returns the implementation installed before.
TextDialogs installTextDialogs(TextDialogs dialogs);

bool ShowSQLErrorDialog(const QString &Caption, QString &SQLText, bool AllowRetry, const QString &ErrorPos);
void ShowMemoDialog(const QString &Caption, const QString &Text, bool WordWrap, int Height, int Width);
