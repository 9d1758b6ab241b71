// The data tree list's layouts: taken as lines of our own ini store, restored only in version 2.
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/TreeListLayoutStore.h"
#include "lib/grid/ovkDBTreeList.h"
#include "platform/core/LineBreak.h"
#include "platform/ini/ovkIniFile.h"

#include <QRegularExpression>
#include <QTreeView>

namespace {

// GetLayout ignores its path, so this name matters only on restoring, in the check for the older
// format and in the warning text.
const QString ORG_LAYOUT = QStringLiteral("OrgLayout");

} // namespace

void TovkDBTreeList::GetLayout(QStringList &_ParamList, const QString &) const
{
    // Has no file name: the store serves only to turn the layout into lines.
    TMemIniFile ini;
    storeTreeLayout(*m_view, *m_model, ini);
    _ParamList.clear();
    ini.GetStrings(_ParamList);
}

QString TovkDBTreeList::getLayout(const QString &_Path) const
{
    QStringList lines;
    GetLayout(lines, _Path);
    return lines.join(CRLF);
}

void TovkDBTreeList::SetLayout(const QStringList &_ParamList, const QString &_Path)
{
    if (_ParamList.isEmpty()) {
        IntWarning(QStringLiteral("leeres Layout wird nicht gesetzt ") + _Path, this);
        return;
    }
    // A layout of the data grid's older format.
    if (_ParamList.first() == QStringLiteral("[\\") + _Path + u']')
        return;
    TMemIniFile ini;
    ini.SetStrings(_ParamList);
    // Checked before the view is touched, so a rejected layout leaves the current one in place.
    if (treeLayoutVersion(ini) != QString::number(TREE_LAYOUT_VERSION)) {
        IntWarning(QStringLiteral("altes Layout kann nicht geladen werden"), this);
        return;
    }
    restoreTreeLayout(*m_view, *m_model, ini);
}

void TovkDBTreeList::setLayout(const QString &_Path, const QString &_Layout)
{
    // The pair comes first in the pattern so that CRLF counts as one break and leaves no empty
    // line between entries.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // Splitting an empty text would give one empty line, which SetLayout would not recognise as an
    // empty layout.
    SetLayout(_Layout.isEmpty() ? QStringList() : _Layout.split(lineBreak), _Path);
}

void TovkDBTreeList::saveOrgLayout()
{
    // Only the first call takes the layout; later calls keep it, so resetOrgLayout returns to that
    // first state.
    if (m_orgLayoutTaken)
        return;
    m_orgLayout = getLayout(ORG_LAYOUT);
    m_orgLayoutTaken = true;
}

void TovkDBTreeList::resetOrgLayout()
{
    if (m_orgLayoutTaken)
        setLayout(ORG_LAYOUT, m_orgLayout);
}

void TovkDBTreeList::SaveTreeToIniFile()
{
    if (IniFileName.trimmed().isEmpty())
        return;
    TMemIniFile ini(IniFileName);
    storeTreeLayout(*m_view, *m_model, ini);
    // Changes stay in memory until this call writes the file.
    ini.UpdateFile();
}

void TovkDBTreeList::LoadTreeFromIniFile()
{
    // Nothing is read back here; a configured file name only leads to a warning.
    if (!IniFileName.trimmed().isEmpty())
        IntWarning(QStringLiteral("LoadTreeFromIniFile: disabled, Tree: ") + objectName() + QStringLiteral(" ini: ")
                + IniFileName,
            this);
}
