/*
 * Stores and restores a form's placement as one text under a key. Both directions go through
 * readPlacement and writePlacement, which choose between ini file and user parameters by the same
 * test, so a text is looked for where it was saved.
 */
#include "lib/controls/FormPlacement.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/macros/UserParams.h"

#include <QWidget>

namespace {

const QString PlacementModule = QStringLiteral("Formulare");
const QString PlacementChapter = QStringLiteral("View");

bool standAlone()
{
    return gloBool(QStringLiteral("GloStandAlone"));
}

QString readPlacement(const QString &Key, const QString &Default)
{
    if (standAlone())
        return readIni(gloText(QStringLiteral("GloIniFile")), PlacementChapter, Key, Default);
    return getUserParam(PlacementModule, PlacementChapter, Key, Default);
}

void writePlacement(const QString &Key, const QString &Text)
{
    if (standAlone())
        writeIni(gloText(QStringLiteral("GloIniFile")), PlacementChapter, Key, Text, false);
    else
        setUserParam(PlacementModule, PlacementChapter, Key, Text);
}

} // namespace

QString formRestorePosition(QWidget *Form, const QString &Key, const QString &Default, bool bApply, bool bCenter)
{
    const QString placement = readPlacement(Key, Default);
    if (bApply && Form) {
        ApplyFormPlacement(Form, placement, true, bCenter);
        // An embedded form's position is relative to its parent, so only real windows are checked
        // against the screens.
        if (Form->isWindow())
            keepFormOnAScreen(Form);
    }
    return placement;
}

void formSavePosition(QWidget *Form, const QString &Key)
{
    // The old text is read first, because a maximised form takes its normal size and position from
    // it.
    if (Form)
        writePlacement(Key, FormPlacementText(Form, readPlacement(Key, QString())));
}
