/*
 * Keeps one editor routine for the whole program, so that memos can open the text editor without
 * depending on its unit.
 */
#include "lib/controls/MemoEditHook.h"

#include "lib/controls/FormRoles.h"
#include "lib/foundation/qzvMessages.h"

#include <QWidget>

namespace {

MemoEditTextFunction &installed()
{
    // Created on first use, so installing does not depend on the initialisation order of the
    // units.
    static MemoEditTextFunction function;
    return function;
}

} // namespace

void setMemoEditTextHook(MemoEditTextFunction Function)
{
    installed() = std::move(Function);
}

bool callMemoEditText(const MemoEditRequest &Request, QString &Result)
{
    Result = Request.Text;
    if (!installed()) {
        IntWarning(QStringLiteral("callMemoEditText: kein Text-Editor eingerichtet."));
        return false;
    }
    return installed()(Request, Result);
}

QString holdingFormName(const QWidget *Control)
{
    const QWidget *form = ctrlGetForm(Control);
    return form ? form->objectName() : QString();
}
