#pragma once

// The text-block editor that a data form's memo cells open lives on a higher floor; its folder installs the hook
// here. Without a hook the text stays as it is.

#include <QString>

#include <functional>

class QWidget;

// Edits Text under the caption for the field of the form; bEditable false shows it read-only. True when the user
// accepted a text.
using TovkMemoEditTextHook = std::function<bool(QWidget *Owner, QString &Text, const QString &Caption,
    const QString &FieldName, const QString &FormName, bool bEditable)>;

void SetMemoEditTextHook(TovkMemoEditTextHook Hook);
// False without a hook.
bool RunMemoEditText(QWidget *Owner, QString &Text, const QString &Caption, const QString &FieldName,
    const QString &FormName, bool bEditable);
