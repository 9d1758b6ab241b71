/*
 * Builds the modal info box, whose labels and context menu lead to the same handlers. The
 * constructor's order matters: buildLabels creates the layout that buildStatusBar adds to, and
 * buildMenu creates the SQL log item that fillFromParameters ticks. Label clicks arrive through
 * the event filter and menu items through their triggered signal; both end in runItem, which
 * guards the handler. The handlers fetch their texts anew when called, and the SQL log item writes
 * its state back to the global parameters.
 */
#include "lib/forms/InfoDlg.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkMemoDialog.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/data/GloParams.h"
#include "lib/dialogs/ovkWinIO.h"
#include "lib/files/ZipFiles.h"
#include "lib/forms/InfoTexts.h"
#include "lib/foundation/Clipboard.h"
#include "lib/foundation/Environment.h"
#include "lib/foundation/WindowSystem.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/macros/GloRoutines.h"
#include "platform/core/Exception.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

// The class library's error for a value out of its range; only the test item raises it.
TAVEK_EXCEPTION_CLASS(ERangeError, Exception)

const QString SupportMail = QStringLiteral("support@tavek.invalid");
const QString SupportWeb = QStringLiteral("https://www.tavek.invalid");

// One of the three parameters is enough.
bool isAdministrator()
{
    return gloBool(QStringLiteral("GloIsAdmin")) || gloBool(QStringLiteral("GloIsSuperAdmin"))
        || gloBool(QStringLiteral("GloIsTAVEKAdmin"));
}

// The system and environment information name servers, users and folders: not for every user's eyes.
bool refusedForUser()
{
    // Returns true when the user was turned away, after telling them so. The handlers need this
    // check although buildMenu disables their items: a click on Image1 reaches SystemInfo1Click
    // without passing through the menu.
    if (isAdministrator())
        return false;
    ShowInfo(QStringLiteral("Diese Information steht nur Administratoren zur Verfügung."));
    return true;
}

// The window's title is the menu item's caption without the "&" that marks its shortcut key. Label
// clicks use it too, so the menu must have been built by then.
void showText(const QAction *Item, const QString &Text)
{
    showMemoWindow(QString(Item->text()).remove(u'&'), Text, false, 0, 0);
}

} // namespace

TfrmInfoDlg::TfrmInfoDlg(QWidget *AOwner)
    : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Info"));
    // The two status panels need the room.
    setMinimumWidth(420);
    buildLabels();
    buildStatusBar();
    buildMenu();
    fillFromParameters();
}

void TfrmInfoDlg::buildLabels()
{
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    Label1 = new QLabel(this);
    QFont title = Label1->font();
    title.setPointSize(title.pointSize() + 6);
    title.setBold(true);
    Label1->setFont(title);
    Label12 = new QLabel(QStringLiteral("®"), this);
    Label12->setAlignment(Qt::AlignTop);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    LabelPhone = new QLabel(QStringLiteral("Support-Telefon: 0000 000000-0"), this);
    Label10 = new QLabel(SupportMail, this);
    Label11 = new QLabel(SupportWeb, this);
    // The two addresses are plain labels made to look like links; the click itself is handled by
    // the event filter.
    for (QLabel *link : { Label10, Label11 }) {
        link->setCursor(Qt::PointingHandCursor);
        QFont underlined = link->font();
        underlined.setUnderline(true);
        link->setFont(underlined);
    }
    // The object names are more than labels for debugging: eventFilter passes them to runItem as
    // the name of the guarded action.
    Image1->setObjectName(QStringLiteral("Image1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label10->setObjectName(QStringLiteral("Label10"));
    Label11->setObjectName(QStringLiteral("Label11"));
    // A QLabel has no clicked signal, so these labels are registered for the event filter. Image1,
    // Label2 and Label3 share their handlers with menu items.
    onClick(Image1, &TfrmInfoDlg::SystemInfo1Click);
    onClick(Label2, &TfrmInfoDlg::VersionsInfo1Click);
    onClick(Label3, &TfrmInfoDlg::TAVEKInfo1Click);
    onClick(Label10, &TfrmInfoDlg::Label10Click);
    onClick(Label11, &TfrmInfoDlg::Label11Click);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(Label1);
    titleRow->addWidget(Label12);
    titleRow->addStretch();
    auto *texts = new QVBoxLayout;
    texts->addLayout(titleRow);
    for (QWidget *label : { Label2, Label3, LabelPhone, Label10, Label11 })
        texts->addWidget(label);
    BitBtn1 = new QPushButton(QStringLiteral("Ok"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout;
    grid->addWidget(Image1, 0, 0, Qt::AlignTop);
    grid->addLayout(texts, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(BitBtn1, 1, 1, Qt::AlignRight);
    // Constructing the layout with the dialog as its parent installs it, which is what makes
    // layout() usable in buildStatusBar.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
}

void TfrmInfoDlg::buildStatusBar()
{
    StatusBar1 = new TovkStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setFixedWidth(210);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setMinimumWidth(50);
    StatusBar1->addWidget(StatusPanel1);
    // The stretch of 1 gives the user panel the width that the fixed client panel leaves over.
    StatusBar1->addWidget(StatusPanel2, 1);
    layout()->addWidget(StatusBar1);
}

void TfrmInfoDlg::buildMenu()
{
    // Must exist before the first addItem, which appends to it. The items appear in the order of
    // these calls.
    popInfo = new TovkPopupMenu(this);
    VersionsInfo1 = addItem(QStringLiteral("Versions-Info"), &TfrmInfoDlg::VersionsInfo1Click);
    TAVEKInfo1 = addItem(QStringLiteral("TAVEK-Info"), &TfrmInfoDlg::TAVEKInfo1Click);
    SystemInfo1 = addItem(QStringLiteral("System-Info"), &TfrmInfoDlg::SystemInfo1Click);
    DateiInfo1 = addItem(QStringLiteral("Datei-Info"), &TfrmInfoDlg::DateiInfo1Click);
    popInfo->addSeparator();
    Umgebungsvariablen1 = addItem(QStringLiteral("Umgebungsvariablen"), &TfrmInfoDlg::Umgebungsvariablen1Click);
    InternalWarning1 = addItem(QStringLiteral("'Internal Warning' anzeigen"), &TfrmInfoDlg::InternalWarning1Click);
    ExceptionAusloesen1 = addItem(QStringLiteral("Exception auslösen"), &TfrmInfoDlg::ExceptionAusloesen1Click);
    Screenshot1 = addItem(QStringLiteral("Screenshot speichern"), &TfrmInfoDlg::Screenshot1Click);
    Screenshot1->setToolTip(QStringLiteral("Screenshot speichern"));
    ModuleVerzeichnis1 = addItem(QStringLiteral("Module-Verzeichnis"), &TfrmInfoDlg::ModuleVerzeichnis1Click);
    popInfo->addSeparator();
    SQLProtokollierung1 = addItem(QStringLiteral("SQL-Protokollierung"), &TfrmInfoDlg::SQLProtokollierung1Click);
    SQLProtokollierung1->setCheckable(true);

    // Rights are read once, when the menu is built; the handlers ask again on each call.
    const bool admin = isAdministrator();
    SystemInfo1->setEnabled(admin);
    Umgebungsvariablen1->setEnabled(admin);
    // With this policy a right click emits the signal below instead of opening a default menu. The
    // position comes in the dialog's coordinates, while popup expects those of the screen.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { popInfo->popup(mapToGlobal(at)); });
}

void TfrmInfoDlg::fillFromParameters()
{
    Label1->setText(gloText(QStringLiteral("GloProject")));
    Label3->setText(gloText(QStringLiteral("GloCopyright")));
    // left(10) keeps the date and drops the time: "05.03.2024 14:30:00" becomes "05.03.2024".
    Label2->setText(QStringLiteral("Version ") + GetFileVersionStr() + QStringLiteral(", Stand ")
        + FileDateTimeStr(QString()).left(10));
    Image1->setToolTip(connectionInfoHint());
    Label2->setToolTip(getFileInfoText());
    Label3->setToolTip(getAboutContactText());
    StatusPanel1->setText(QStringLiteral("Mandant: ") + gloText(QStringLiteral("GloMandant")));
    StatusPanel2->setText(QStringLiteral("Benutzer: ") + getUserCaption());
    // setChecked does not emit triggered, so loading the state does not run the handler and write
    // the parameter back.
    SQLProtokollierung1->setChecked(gloBool(QStringLiteral("GloSQLProt")));
}

QAction *TfrmInfoDlg::addItem(const QString &Caption, void (TfrmInfoDlg::*Handler)())
{
    QAction *item = popInfo->addAction(Caption);
    // Caption and Handler are captured by value because the lambda runs long after this call has
    // returned. With the dialog as context, the connection ends when the dialog is destroyed.
    connect(item, &QAction::triggered, this, [this, Caption, Handler] { runItem(Caption, Handler); });
    return item;
}

// Installing the filter and adding the pair belong together: without the filter no events arrive,
// and without the pair eventFilter finds no handler. The label's object name should be set by the
// time it is clicked.
void TfrmInfoDlg::onClick(QLabel *Label, void (TfrmInfoDlg::*Handler)())
{
    Label->installEventFilter(this);
    m_clicks.append({ Label, Handler });
}

void TfrmInfoDlg::runItem(const QString &Name, void (TfrmInfoDlg::*Handler)())
{
    runGuarded(this, Name, [this, Handler] { (this->*Handler)(); });
}

bool TfrmInfoDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast to QMouseEvent is valid just for mouse events.
    // Acting on the release means that pressing the button alone starts nothing.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (const auto &[label, handler] : std::as_const(m_clicks)) {
            if (label == watched) {
                runItem(label->objectName(), handler);
                // True consumes the release, so the label does not process it as well. Other
                // events, and releases of other buttons, go on to QDialog.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Target is what the desktop opens, Text what the user can paste. They differ for the mail label,
// whose target carries "mailto:" while the clipboard gets the bare address. Without
// GloLocalAppCall nothing is opened, and a message says what was copied.
void TfrmInfoDlg::openOrCopy(const QString &Target, const QString &Text)
{
    if (gloBool(QStringLiteral("GloLocalAppCall"))) {
        ShellOpen(Target);
        return;
    }
    SetClipboardText(Text);
    ShowInfo(QStringLiteral("Die Adresse ") + Text + QStringLiteral(" wurde in die Zwischenablage kopiert."));
}

void TfrmInfoDlg::Label10Click()
{
    openOrCopy(QStringLiteral("mailto:") + Label10->text(), Label10->text());
}

void TfrmInfoDlg::Label11Click()
{
    openOrCopy(Label11->text(), Label11->text());
}

void TfrmInfoDlg::VersionsInfo1Click()
{
    showText(VersionsInfo1, getFileInfoText());
}

void TfrmInfoDlg::TAVEKInfo1Click()
{
    showText(TAVEKInfo1, getAboutContactText());
}

void TfrmInfoDlg::SystemInfo1Click()
{
    if (!refusedForUser())
        showText(SystemInfo1, systemInfoText());
}

void TfrmInfoDlg::DateiInfo1Click()
{
    showText(DateiInfo1, fileListingText(IncludeBackslash(GetAppDir()), gloText(QStringLiteral("GloUserPath"))));
}

void TfrmInfoDlg::Umgebungsvariablen1Click()
{
    if (!refusedForUser())
        showText(Umgebungsvariablen1, GetEnvText());
}

void TfrmInfoDlg::InternalWarning1Click()
{
    // The message window belongs to TovkWinIO. With another service, or none, the cast gives null
    // and the click does nothing.
    const InterfacePtr<IovkIOService> service = GetGlobalIOService();
    if (auto *windowIO = dynamic_cast<TovkWinIO *>(service.get()))
        windowIO->ShowMessageWindow();
}

void TfrmInfoDlg::ExceptionAusloesen1Click()
{
    // Thrown on purpose to try out the error display. The guard in runItem catches it for menu
    // calls; code that calls this public method directly gets the exception itself.
    throw ERangeError(QStringLiteral("Das ist ein Test für einen ERangeError."));
}

void TfrmInfoDlg::Screenshot1Click()
{
    // An empty name means that no picture was saved, so there is nothing to zip or show.
    const QString bitmap = SaveScreenshot();
    if (bitmap.isEmpty()) {
        ShowInfo(QStringLiteral("Der Screenshot konnte nicht gespeichert werden."));
        return;
    }
    // zipFiles works on this copy of the name, so bitmap still holds the picture's own path for
    // unpacking and opening. The message names archive, the file the user will find.
    QString archive = bitmap;
    // A zipped picture has to be unpacked again before it can be shown, and if that fails nothing
    // is opened. If zipping failed, unpacking is skipped and the bitmap opens directly.
    const bool zipped = zipFiles(archive, true, true, false, false, false, QString());
    if (!ShowInfoCheck(QStringLiteral("Der Screenshot wurde nach ") + archive + QStringLiteral(" gespeichert."),
            QStringLiteral("Screenshot anzeigen")))
        return;
    // When zipping failed the bitmap is still there under its own name.
    if (!zipped || unzipFile(bitmap, archive, true, false))
        ShellOpen(bitmap);
}

void TfrmInfoDlg::ModuleVerzeichnis1Click()
{
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, QStringLiteral("Module"), QStringLiteral("Name (XXX für xxx.dll):"), QLineEdit::Normal, QString(), &ok);
    // Cancel leaves ok false and ends here without a message. An empty name confirmed with OK is
    // still looked up.
    if (ok)
        ShowInfo(loadedModuleFileName(name));
}

void TfrmInfoDlg::SQLProtokollierung1Click()
{
    // A checkable QAction flips its state before it emits triggered, so isChecked() already gives
    // the new setting.
    setGloBool(QStringLiteral("GloSQLProt"), SQLProtokollierung1->isChecked());
}

void ShowInfoDlg()
{
    // The dialog has no owner and lives on the stack; exec blocks until it is closed, and leaving
    // the function destroys it with its child widgets.
    TfrmInfoDlg dialog;
    dialog.exec();
}
