/*
 * Keeps one editor hook in a function-local static, built on first use; it is tested before the
 * call because calling an empty std::function throws.
 */
#include "lib/forms/MemoEditTextHook.h"

namespace {

TovkMemoEditTextHook &memoHook()
{
    static TovkMemoEditTextHook hook;
    return hook;
}

} // namespace

void SetMemoEditTextHook(TovkMemoEditTextHook Hook)
{
    memoHook() = std::move(Hook);
}

bool RunMemoEditText(QWidget *Owner, QString &Text, const QString &Caption, const QString &FieldName,
    const QString &FormName, bool bEditable)
{
    return memoHook() && memoHook()(Owner, Text, Caption, FieldName, FormName, bEditable);
}
