#pragma once

// The edit of a file reference: its "match" is a file-open, file-save or folder dialog, and its popup menu opens
// the file or its folder, runs it, removes the reference or chooses another file. The value is the full path (or
// the file name alone), in the multi-file mode several file names joined by a separator. Names of a multi-file
// value are taken only inside the folder; only documents are handed to the desktop's opener.

#include "lib/selection/ovkMatchEdit.h"

#include <QStringList>

#include <functional>

class QMenu;
class TovkBitBtn;
class TovkImageList;
class TovkMenuItemList;

enum TovkFileMatchFileModus {
    fmMode_SelectFile,
    fmMode_SelectFileMulti,
    fmMode_SaveFile,
    fmMode_SaveFileAs,
    fmMode_SelectFolder
};

using TUserExecEvent = std::function<void(QObject *_Sender, const QString &_FileName)>;
using TFileMatchEvent = std::function<void(QObject *_Sender, QString &_FileName, bool &bDone)>;

class TovkFileMatchEdit : public TovkMatchEdit {
    Q_OBJECT
public:
    explicit TovkFileMatchEdit(QWidget *parent = nullptr);
    ~TovkFileMatchEdit() override;

    TovkFileMatchFileModus ovkFileMatchModus = fmMode_SelectFile;
    QString ovkCaption;
    QString ovkFileBez;
    QString ovkFileExt;
    QString ovkFileName;
    QString ovkFilePath;
    QString ovkFullName;
    bool ovkFileNameOnly = false;
    QString ovkLabel;
    QString ovkMultiSep = QStringLiteral(",");
    bool ovkFileOpenUseLastPathOnly = false;
    TovkBitBtn *ovkButton() const { return m_button; }
    void setOvkButton(TovkBitBtn *Button);
    QString ovkUserExec = QStringLiteral("Datei ausführen ...");
    TovkImageList *ImageList = nullptr;
    TUserExecEvent OnUserExec;
    TFileMatchEvent OnOpenFileDlg;
    TFileMatchEvent OnOpenFile;
    TFileMatchEvent OnOpenFilePath;
    TFileMatchEvent OnDeleteFile;
    TFileMatchEvent OnSelectFile;

    QString ovkFileExtOpen;
    QStringList ssFullnames;
    QStringList ssFilenames;
    // 0 chosen, -1 nothing chosen, -4 running.
    int SelectResult() const { return m_selectResult; }
    QMenu *popupMenu() const { return m_popup; }

    // After the properties are set: the button's picture and, outside design time, the popup menu.
    void Loaded();
    void initFilename(const QString &sFile, const QString &sFileExtOpen = QString());
    void reinit() { initFilename(Value()); }
    bool SelectFileForce();
    bool doOpenFileDlg();

    virtual bool ExecFile();
    virtual bool OpenFileDlg();
    virtual bool OpenFile();
    virtual bool FileSaveAs() { return false; }
    virtual bool OpenFilePath();
    virtual bool DeleteFile();
    virtual bool SelectFile();
    virtual void refreshControl() { }
    virtual bool isDBFile() const { return false; }
    virtual void enablePopupMenu(bool bEnable, bool bAll);
    virtual void doOnPopup(QObject *sender);

    QString GetLookupText() override;
    void CheckText() override { setText(GetLookupText()); }

protected:
    void DoBeforeMatch() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildPopupMenu();
    // The chosen path, empty when nothing was chosen.
    QString runDialog();
    void takeChosenPath(const QString &Path);
    // True when Event ran and set bDone; Name receives what it made of the full name.
    bool eventDone(const TFileMatchEvent &Event, QString &Name);
    void focusBack();

    QMenu *m_popup = nullptr;
    TovkMenuItemList *m_items;
    TovkBitBtn *m_button = nullptr;
    bool m_forcedSelect = false;
    int m_selectResult = -1;
};
