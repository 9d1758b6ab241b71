/*
 * Shows file dialogs that start from the file chosen last time and remember the new choice for
 * each form and dialog. LastFile keeps that memory: the open dialog goes through read and write,
 * which switch to an ini file while no user is logged on, whereas the save dialog goes straight to
 * the context's user parameter. A cancelled dialog leaves Result empty and the remembered file
 * unchanged.
 */
#include "lib/source/LastFileDialogs.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvTextPos.h"

#include <QWidget>

namespace {

const QString FormsModule = QStringLiteral("Forms");

// Where one form's last file of one dialog is kept.
class LastFile {
public:
    // The title stands in for a blank suffix.
    LastFile(const QWidget *Owner, const QString &Suffix, const QString &Title)
        : m_form(Owner ? Owner->objectName() : QString())
        , m_ident(QStringLiteral("Lastfile") + (IsEmptyText(Suffix) ? Title : Suffix))
        , m_owned(Owner != nullptr)
    {
    }

    // The context's user parameter.
    QString param() const
    {
        return m_owned && GlobalContext ? GlobalContext->GetParam(FormsModule, m_form, m_ident, QString()) : QString();
    }
    void setParam(const QString &File) const
    {
        if (m_owned && GlobalContext)
            GlobalContext->SetParam(FormsModule, m_form, m_ident, File);
    }
    // The user parameter, or the ini file's value while no user is logged on.
    QString read() const
    {
        // Without an owner there is no form to store under; param then gives an empty text, and
        // setParam in write does nothing.
        if (!m_owned || userLoggedOn())
            return param();
        return readIni(gloText(QStringLiteral("GloIniFile")), m_form, m_ident);
    }
    void write(const QString &File) const
    {
        if (!m_owned || userLoggedOn())
            return setParam(File);
        writeIni(gloText(QStringLiteral("GloIniFile")), m_form, m_ident, File);
    }

private:
    static bool userLoggedOn() { return !IsEmptyID(gloText(QStringLiteral("GloUserSID"))); }

    QString m_form;
    // Dialogs of one form that share a suffix, or a title when the suffix is blank, also share
    // their remembered file.
    QString m_ident;
    bool m_owned;
};

} // namespace

void OpenDialogLastFile(QWidget *Owner, const QString &Title, const QString &InitialDir, QString FileName,
    const QString &Descriptions, const QString &Extensions, const QString &Suffix, QStringList *List, bool KeepFolder,
    QString &Result)
{
    Result.clear();
    const LastFile memory(Owner, Suffix, Title);
    const QString last = memory.read();
    QString startDir = InitialDir;
    // With KeepFolder the remembered folder wins and FileName loses its own folder part. Without a
    // FileName, folder and name both come from the last file, even if InitialDir is given. With a
    // FileName, the last folder just fills in for a blank InitialDir.
    if (KeepFolder) {
        startDir = GetFileDir(last);
        FileName = GetFileName(FileName);
    } else if (IsEmptyText(FileName)) {
        startDir = GetFileDir(last);
        FileName = GetFileName(last);
    } else if (IsEmptyText(InitialDir)) {
        startDir = GetFileDir(last);
    }
    const QString chosen = SelectOpenFile(Owner, Title, startDir, FileName, Descriptions, Extensions, List);
    if (chosen.isEmpty())
        return;
    Result = chosen;
    memory.write(chosen);
}

void OpenDialogLastFile(QWidget *Owner, const QString &Title, const QString &InitialDir, const QString &FileName,
    const QString &Descriptions, const QString &Extensions, QString &Result)
{
    OpenDialogLastFile(Owner, Title, InitialDir, FileName, Descriptions, Extensions, QString(), nullptr, false, Result);
}

void SaveDialogLastFile(QWidget *Owner, const QString &Title, const QString &InitialDir, const QString &FileName,
    const QString &FilterDesc, const QString &DefaultExt, const QString &Suffix, QString &Result)
{
    Result.clear();
    const LastFile memory(Owner, Suffix, Title);
    const QString last = memory.param();
    QString startDir = InitialDir;
    QString proposal = FileName;
    // The remembered file takes precedence over the caller's proposal: after a.txt was saved, a
    // FileName of b.txt is proposed as a.txt again. If the remembered value has no folder,
    // InitialDir stays in use.
    if (!IsEmptyText(last)) {
        proposal = GetFileName(last);
        if (!IsEmptyText(GetFileDir(last)))
            startDir = GetFileDir(last);
    }
    const QString chosen = SelectSaveFile(Owner, Title, startDir, proposal, FilterDesc, DefaultExt);
    if (chosen.isEmpty())
        return;
    Result = chosen;
    memory.setParam(chosen);
}
