/*
 * Runs the system's file and folder dialogs in place of the base's match dialog and keeps the
 * chosen path in several parallel forms. DoMatch reaches DoBeforeMatch, which stops the base match
 * and does the whole selection itself: runDialog asks, takeChosenPath stores, and m_selectResult
 * carries the outcome back to the callers. initFilename derives full name, folder, name and suffix
 * from a value, and the menu and open actions read these, so a value set from outside needs
 * reinit() before they apply to it. Menu entries and keys lead to the same virtual methods, each
 * of which first offers the job to its event.
 */
#include "lib/selection/ovkFileMatchEdit.h"

#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/FormRoles.h"
#include "lib/controls/PlainTip.h"
#include "lib/controls/PopupMenus.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkMenuItemList.h"
#include "lib/files/DocumentTypes.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/selection/MatchControl.h"
#include "lib/source/LastFileDialogs.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>

namespace {

const QString PopupName = QStringLiteral("popupMenuFileMatch");

// Folder is Path itself or holds it, both taken as the file system resolves them (links included).
bool isBelow(const QString &Folder, const QString &Path, bool AllowSame)
{
    // The comparison is on text, so both sides are brought to one form first; a link inside the
    // folder that leads elsewhere then counts as outside.
    const QFileInfo folderInfo(Folder);
    const QFileInfo pathInfo(Path);
    const QString folder
        = folderInfo.exists() ? folderInfo.canonicalFilePath() : QDir::cleanPath(folderInfo.absoluteFilePath());
    QString path = pathInfo.exists() ? pathInfo.canonicalFilePath() : QDir::cleanPath(pathInfo.absoluteFilePath());
    // A file that does not exist yet has no canonical path. Its existing parent is resolved
    // instead and the name appended, else a new file in a linked folder would not match the
    // resolved folder.
    if (!pathInfo.exists() && QFileInfo(pathInfo.absolutePath()).exists())
        path = QFileInfo(pathInfo.absolutePath()).canonicalFilePath() + u'/' + pathInfo.fileName();
    // The slash keeps siblings apart: "/data2/x" does not start with "/data/". A root folder
    // already ends in one and gets no second.
    return (AllowSame && path == folder) || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// A name of a multi-file value as a full path: absolute names as they are, relative ones inside Folder only.
QString multiEntryPath(const QString &Folder, const QString &Name)
{
    if (QDir::isAbsolutePath(Name))
        return Name;
    if (IsEmptyText(Folder)) {
        IntWarning(QStringLiteral("TovkFileMatchEdit: kein Verzeichnis für ") + Name);
        return QString();
    }
    // Cleaning resolves the dots first: "../x" inside "/a/b" becomes "/a/x", which is refused with
    // a warning and returned as empty; initFilename then drops the entry.
    const QString path = QDir::cleanPath(QDir(Folder).filePath(Name));
    if (!isBelow(Folder, path, false)) {
        IntWarning(QStringLiteral("TovkFileMatchEdit: Datei außerhalb des Verzeichnisses: ") + Name);
        return QString();
    }
    return path;
}

// Hands a document to the desktop's opener; anything else is refused with the reason.
bool openDocument(const QString &File)
{
    if (!isOpenableDocument(File)) {
        ShowError(notADocumentText(File));
        return false;
    }
    return ShellOpen(File);
}

QString selectFolder(QWidget *Owner, const QString &Caption, const QString &Root, const QString &Start)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        Owner, Caption, IsEmptyText(Start) ? Root : Start, QFileDialog::ShowDirsOnly);
    // Without a Root every folder is accepted, and Root itself is a permitted choice. A refused
    // folder comes back empty, which the caller treats like a cancelled dialog.
    if (chosen.isEmpty() || IsEmptyText(Root) || isBelow(Root, chosen, true))
        return chosen;
    ShowError(QStringLiteral("Der Ordner \"") + chosen + QStringLiteral("\" liegt nicht unterhalb von \"") + Root
        + QStringLiteral("\"."));
    return QString();
}

} // namespace

TovkFileMatchEdit::TovkFileMatchEdit(QWidget *parent)
    : TovkMatchEdit(parent)
    , m_items(new TovkMenuItemList)
{
    setMatchDefinition(mtDef_Control);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_popup)
            m_popup->popup(mapToGlobal(pos));
    });
}

TovkFileMatchEdit::~TovkFileMatchEdit()
{
    // The menu is deleted here, ahead of the QObject base's removal of children; m_items has to be
    // deleted by hand in any case.
    if (m_popup && m_popup->objectName() == PopupName)
        delete m_popup;
    delete m_items;
}

void TovkFileMatchEdit::setOvkButton(TovkBitBtn *Button)
{
    m_button = Button;
    // Button and menu may arrive in either order: here an existing menu is attached, while
    // buildPopupMenu attaches itself to a button set earlier.
    if (m_button && m_popup)
        m_button->setMenu(m_popup);
}

void TovkFileMatchEdit::Loaded()
{
    if (QAction *first = button(0))
        first->setIcon(QIcon(QStringLiteral(":/MATCH_FILEOPEN")));
    setOvkHideButton(ovkHideButton());
    // Built once, and not at all when m_items already holds entries. isDBFile() and OnUserExec are
    // read during the build, so a handler assigned later gets no menu entry.
    if (!m_popup && m_items->MenuItems.isEmpty())
        buildPopupMenu();
}

void TovkFileMatchEdit::buildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(PopupName);
    m_items->StartAddItems(this, 9);
    // Name is captured as a bare pointer and read when the entry is triggered, so callers must
    // pass string literals. The action runs through runGuarded under that name.
    const auto add = [this](const char *Name, const QString &Caption, const QKeySequence &Key, int Image,
                         std::function<void()> Action) {
        auto *item = new QAction(Caption, m_popup);
        item->setObjectName(QString::fromLatin1(Name));
        item->setShortcut(Key);
        item->setProperty("ImageIndex", Image);
        connect(item, &QAction::triggered, this,
            [this, Name, Action] { runGuarded(this, QString::fromLatin1(Name), Action); });
        m_popup->addAction(item);
        m_items->AddMenuItem(item);
    };
    const auto separator = [this] {
        m_popup->addSeparator();
        m_items->AddSeparator();
    };
    // The shortcuts of this entry, of "Eintrag löschen" and of "Datei zuordnen" are repeated in
    // keyPressEvent; a changed key has to be changed in both places.
    add("MenuFileOpen", QStringLiteral("Datei öffnen"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), 21, [this] {
        OpenFile();
        focusBack();
    });
    if (isDBFile())
        add("MenuFileSaveAs", QStringLiteral("Datei speichern unter..."), QKeySequence(), -1, [this] {
            FileSaveAs();
            focusBack();
        });
    if (OnUserExec)
        add("MenuFileExec", ovkUserExec, QKeySequence(), 26, [this] { ExecFile(); });
    separator();
    add("MenuFileOpenPath", QStringLiteral("Zielverzeichnis öffnen"), QKeySequence(), 29, [this] {
        OpenFilePath();
        focusBack();
    });
    separator();
    add("MenuFileDel", QStringLiteral("Eintrag löschen"), QKeySequence(Qt::CTRL | Qt::Key_Delete), 1, [this] {
        DeleteFile();
        focusBack();
    });
    add("MenuFileNew", QStringLiteral("Datei zuordnen"), QKeySequence(Qt::Key_F2), 80, [this] {
        SelectFile();
        focusBack();
    });
    m_items->EndAddItems();
    // The entries are enabled afresh at each opening, so changes to the file names need not update
    // the menu themselves.
    connect(m_popup, &QMenu::aboutToShow, this,
        [this] { runGuarded(this, QStringLiteral("TovkFileMatchEdit.Popup"), [this] { doOnPopup(m_popup); }); });
    if (m_button)
        m_button->setMenu(m_popup);
}

void TovkFileMatchEdit::focusBack()
{
    ctrlSetFocus(this);
}

void TovkFileMatchEdit::initFilename(const QString &sFile, const QString &sFileExtOpen)
{
    QString first = sFile;
    // With ovkFilePath "/d" and the value "a.txt, b.txt", ssFullnames becomes "/d/a.txt" and
    // "/d/b.txt", and the first of them supplies the single-file properties below. Blank and
    // refused entries are left out.
    if (ovkFileMatchModus == fmMode_SelectFileMulti) {
        ssFullnames.clear();
        for (const QString &entry : sFile.split(ovkMultiSep.isEmpty() ? QStringLiteral(",") : ovkMultiSep)) {
            const QString name = entry.trimmed();
            if (name.isEmpty())
                continue;
            const QString path = multiEntryPath(ovkFilePath, name);
            if (!path.isEmpty())
                ssFullnames << path;
        }
        first = ssFullnames.value(0);
    }
    const QFileInfo info(first.trimmed());
    ovkFullName = first.trimmed();
    // The suffix is the part after the last dot: "a.tar.gz" gives "gz".
    ovkFileExt = info.suffix();
    ovkFileName = ovkFullName.isEmpty() ? QString() : info.fileName();
    // In multi-file mode an empty value keeps the folder, since relative names of a later value
    // are resolved against it; in the other modes the folder goes with the file.
    if (ovkFileMatchModus != fmMode_SelectFileMulti || !ovkFullName.isEmpty())
        ovkFilePath = ovkFullName.isEmpty() ? QString() : info.path();
    if (!sFileExtOpen.isEmpty())
        ovkFileExtOpen = sFileExtOpen;
    // The tip reads a text that looks like markup as markup; a file's name is plain text.
    setToolTip(plainTip(ovkFullName));
}

bool TovkFileMatchEdit::SelectFileForce()
{
    // Calls DoBeforeMatch directly, past the tests in DoMatch for a disabled or read-only edit;
    // the flag stands in for the forced match. The return value does not tell whether a file was
    // chosen, SelectResult() does.
    m_forcedSelect = true;
    const auto done = qScopeGuard([this] { m_forcedSelect = false; });
    DoBeforeMatch();
    return true;
}

bool TovkFileMatchEdit::doOpenFileDlg()
{
    DoMatch(true);
    return m_selectResult == 0;
}

void TovkFileMatchEdit::DoBeforeMatch()
{
    // Everything happens in this method, so the base match must not go on, whichever way it is
    // left.
    stopMatch();
    m_selectResult = 0;
    // An unforced match, such as Enter or leaving the edit after typing, opens no dialog and
    // counts as successful.
    if (!isForcedMatch() && !m_forcedSelect)
        return;
    m_selectResult = -4;
    TMatchControl &mc = *MatchControl();
    bool Continue = true;
    if (mc.OnBeforeMatch)
        mc.OnBeforeMatch(this, ValueField(), &mc, 0, Continue);
    // A handler that clears Continue prevents the dialog and also the OnAfterMatch call below;
    // after a cancelled dialog OnAfterMatch does run, with -1.
    if (!Continue)
        return;
    const QString chosen = runDialog();
    if (!chosen.isEmpty())
        takeChosenPath(chosen);
    else
        m_selectResult = -1;
    if (mc.OnAfterMatch)
        mc.OnAfterMatch(this, ValueField(), &mc, m_selectResult, Continue);
}

QString TovkFileMatchEdit::runDialog()
{
    QWidget *form = ctrlGetForm(this);
    QString chosen;
    switch (ovkFileMatchModus) {
    case fmMode_SelectFile:
        OpenDialogLastFile(form, ovkCaption, ovkFilePath, ovkFileName, ovkFileBez, ovkFileExtOpen, ovkLabel, nullptr,
            ovkFileOpenUseLastPathOnly, chosen);
        break;
    case fmMode_SelectFileMulti: {
        QStringList list;
        OpenDialogLastFile(
            form, ovkCaption, ovkFilePath, ovkFileName, ovkFileBez, ovkFileExtOpen, ovkLabel, &list, false, chosen);
        if (chosen.isEmpty() || list.isEmpty())
            return QString();
        // Sets the folder from the first file. It also reduces ssFullnames to what that one path
        // yields, so the full list has to be assigned afterwards.
        initFilename(list.first());
        ssFullnames = list;
        ssFilenames.clear();
        for (const QString &path : list)
            ssFilenames << QFileInfo(path).fileName();
        // The value holds bare names here; takeChosenPath leaves it alone in this mode, and
        // initFilename later completes the names with ovkFilePath.
        SetValue(ssFilenames.join(ovkMultiSep));
        return list.first();
    }
    case fmMode_SelectFolder:
        chosen = selectFolder(form, ovkCaption, ovkFilePath, Value());
        break;
    case fmMode_SaveFile:
    case fmMode_SaveFileAs:
        SaveDialogLastFile(form, ovkCaption, ovkFilePath, ovkFileName, ovkFileBez, ovkFileExtOpen, ovkLabel, chosen);
        break;
    }
    return chosen;
}

void TovkFileMatchEdit::takeChosenPath(const QString &Path)
{
    if (ovkFileMatchModus != fmMode_SelectFileMulti) {
        initFilename(Path);
        SetValue(ovkFileNameOnly ? ovkFileName : ovkFullName);
    }
    TMatchControl &mc = *MatchControl();
    // SetValueAndText takes its value from the match control, not from this edit, so the result
    // must be placed there first or the bound field would receive an earlier one.
    mc.ResultValues = Value();
    mc.SetResultValue(Value());
    SetValueAndText();
    setText(GetLookupText());
    setModified(false);
    m_selectResult = 0;
}

QString TovkFileMatchEdit::GetLookupText()
{
    if (Value().isEmpty())
        return QString();
    return ovkFileNameOnly ? QFileInfo(Value()).fileName() : Value();
}

bool TovkFileMatchEdit::eventDone(const TFileMatchEvent &Event, QString &Name)
{
    // The handler gets the full name and may replace it even without setting bDone; OpenFile then
    // opens the replaced name in the single-file modes.
    Name = ovkFullName;
    bool bDone = false;
    if (Event)
        Event(this, Name, bDone);
    return bDone;
}

bool TovkFileMatchEdit::ExecFile()
{
    // The handler receives the raw value, which may be a bare name, whereas OpenFile works with
    // the full name.
    if (OnUserExec) {
        OnUserExec(this, Value());
        return true;
    }
    const bool opened = OpenFile();
    focusBack();
    return opened;
}

bool TovkFileMatchEdit::OpenFileDlg()
{
    QString name;
    // A handler that did the job itself yields false here, as in DeleteFile and SelectFile, but
    // true in OpenFile and OpenFilePath.
    if (eventDone(OnOpenFileDlg, name))
        return false;
    return doOpenFileDlg();
}

bool TovkFileMatchEdit::OpenFile()
{
    QString name;
    if (eventDone(OnOpenFile, name))
        return true;
    if (ovkFileMatchModus != fmMode_SelectFileMulti)
        return openDocument(name);
    bool all = true;
    // openDocument stands first in the condition so that a refused file does not keep the
    // remaining ones from being opened; an empty list gives true.
    for (const QString &file : std::as_const(ssFullnames))
        all = openDocument(file) && all;
    return all;
}

bool TovkFileMatchEdit::OpenFilePath()
{
    QString name;
    if (eventDone(OnOpenFilePath, name))
        return true;
    // Tests for a directory because ShellOpen, unlike openDocument, does not check the document
    // type.
    if (IsEmptyText(ovkFilePath) || !QFileInfo(ovkFilePath).isDir())
        return false;
    return ShellOpen(ovkFilePath);
}

bool TovkFileMatchEdit::DeleteFile()
{
    QString name;
    if (eventDone(OnDeleteFile, name))
        return false;
    // Removes the reference, not the file on disk. The value is emptied first because reinit()
    // derives the names from it; ssFilenames is cleared separately, as initFilename does not touch
    // it.
    SetValue(QString());
    if (TField *field = ValueField(); field && m_binding.Field() == field)
        m_binding.writeNow(QVariant());
    reinit();
    ssFilenames.clear();
    return true;
}

bool TovkFileMatchEdit::SelectFile()
{
    QString name;
    if (eventDone(OnSelectFile, name))
        return false;
    DoMatch(true);
    update();
    return m_selectResult == 0;
}

void TovkFileMatchEdit::enablePopupMenu(bool bEnable, bool bAll)
{
    if (!m_popup)
        return;
    const bool hasFile = !IsEmptyText(ovkFullName);
    // With bAll false this entry stays enabled whatever bEnable says, so an empty edit can still
    // be given a file. Entries are looked up by caption, so these texts must equal those in
    // buildPopupMenu.
    enableMenu(m_popup, QStringLiteral("Datei zuordnen"), bAll ? bEnable : true);
    enableMenu(m_popup, QStringLiteral("Datei öffnen"), bEnable && hasFile);
    if (isDBFile())
        enableMenu(m_popup, QStringLiteral("Datei speichern unter..."), bEnable && hasFile);
    if (OnUserExec)
        enableMenu(m_popup, ovkUserExec, bEnable);
    enableMenu(m_popup, QStringLiteral("Zielverzeichnis öffnen"),
        bEnable && !IsEmptyText(ovkFilePath) && QFileInfo(ovkFilePath).isDir());
    enableMenu(m_popup, QStringLiteral("Eintrag löschen"), bEnable && hasFile);
}

void TovkFileMatchEdit::doOnPopup(QObject *sender)
{
    Q_UNUSED(sender);
    enablePopupMenu(!IsEmptyText(ovkFullName), false);
}

void TovkFileMatchEdit::keyPressEvent(QKeyEvent *event)
{
    // Masking leaves out the keypad modifier, so Delete on the keypad counts as well.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    std::function<void()> action;
    if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier)
        action = [this] { DeleteFile(); };
    else if (event->key() == Qt::Key_F2 && mods == Qt::NoModifier)
        action = [this] { SelectFile(); };
    else if (event->key() == Qt::Key_Y && mods == (Qt::ControlModifier | Qt::AltModifier))
        action = [this] { OpenFile(); };
    // Handled keys do not reach the base, whose own F2 would start DoMatch without offering
    // OnSelectFile first.
    if (!action) {
        TovkMatchEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    runGuarded(this, QStringLiteral("TovkFileMatchEdit.KeyDown"), action);
}
