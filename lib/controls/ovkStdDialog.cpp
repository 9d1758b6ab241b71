/*
 * Runs the life of a dialog: it builds the panels and buttons, places the window before it shows,
 * stores the placement when it hides or closes, and answers the support keys. The OK button and
 * its shortcuts meet in actOk, which leads to the virtual actOkExecute. Event steps run through
 * runGuarded under a step name, while the base class's handler is called outside it. The position
 * has to be set before the dialog is shown, since beforeShow decides by it whether a stored
 * placement is used.
 */
#include "lib/controls/ovkStdDialog.h"

#include "lib/controls/CompanionAccess.h"
#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/FormPlacement.h"
#include "lib/controls/FormRoles.h"
#include "lib/controls/FormSettings.h"
#include "lib/controls/SupportKeys.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkEditStyleController.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkPanel.h"
#include "lib/data/GloParams.h"
#include "lib/foundation/ovkStringList.h"
#include "lib/foundation/qzvMessages.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QString NoFocusedControl = QStringLiteral("Es konnte kein aktuelles Eingabeelement ermittelt werden");

TovkImageList *smallIconsOf(const QObject *Owner)
{
    // A dynamic_cast of null gives null, so a missing owner needs no test of its own here.
    const auto *form = dynamic_cast<const IovkStandardForm *>(Owner);
    return form ? form->smallIcons() : nullptr;
}

} // namespace

// The initialisers follow the order of declaration in the class, which matters: the buttons need
// panelButtons as their parent and actOk needs the action list.
TfrmovkStdDialog::TfrmovkStdDialog(QWidget *AOwner)
    : QDialog(AOwner)
    , panelMain(new TovkPanel(this))
    , panelButtons(new TovkPanel(this))
    , btnOk(new TovkBitBtn(QStringLiteral("OK"), panelButtons))
    , btnCancel(new TovkBitBtn(QStringLiteral("Abbrechen"), panelButtons))
    , ovkActionList1(new TovkActionList(this))
    , actOk(new QAction(QStringLiteral("OK"), ovkActionList1))
{
    panelMain->setObjectName(QStringLiteral("panelMain"));
    panelButtons->setObjectName(QStringLiteral("panelButtons"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    ovkActionList1->setObjectName(QStringLiteral("ovkActionList1"));
    actOk->setObjectName(QStringLiteral("actOk"));
    actOk->setToolTip(QStringLiteral("Ok"));
    actOk->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) });
    // An action answers its shortcuts only when it belongs to a widget. Added to the dialog, it
    // does so wherever the focus is within the window.
    addAction(actOk);
    // The call is virtual, so an override in a descendant runs for the button and for both
    // shortcuts.
    connect(actOk, &QAction::triggered, this,
        [this] { runGuarded(this, QStringLiteral("actOkExecute"), [this] { actOkExecute(actOk); }); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panelMain, 1);
    layout->addWidget(panelButtons);
    buildButtons();

    sIniFile = gloText(QStringLiteral("GloInifile"));
    // The base constructor has already set the parent, so the owner's images can be looked up
    // here. When no list is found, the button's icon is not set.
    putGlyph(btnOk, 27);
    putGlyph(btnCancel, 1);
}

void TfrmovkStdDialog::buildButtons()
{
    auto *row = new QHBoxLayout(panelButtons);
    row->addStretch();
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    btnOk->setAction(actOk);
    // Return alone finishes an entry, not the dialog; Ctrl+Return is the key for OK.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmovkStdDialog::putGlyph(TovkBitBtn *Button, int iImageIndex)
{
    QPixmap glyph;
    if (setGlyph(iImageIndex, glyph, nullptr))
        Button->setIcon(QIcon(glyph));
}

bool TfrmovkStdDialog::setGlyph(int iImageIndex, QPixmap &glyph, TovkImageList *imgList) const
{
    const QObject *owner = parent();
    TovkImageList *list = imgList ? imgList : smallIconsOf(owner);
    if (!list && owner)
        list = smallIconsOf(owner->parent());
    // On false the glyph is left as it was. True says only that a list was found, not that it has
    // an image at this index.
    if (!list)
        return false;
    glyph = list->image(iImageIndex);
    return true;
}

void TfrmovkStdDialog::actOkExecute(QObject *)
{
    // Taking the focus away makes the control being edited finish its entry; with Ctrl+Return the
    // focus is still there. The second test looks where the focus really ended up, because a
    // control that refuses its entry may have kept it or taken it back.
    if (!ctrlSetFocus(btnOk) || focusWidget() != btnOk)
        return;
    accept();
}

// --- Showing, hiding, closing ----------------------------------------------------------------------------------------

void TfrmovkStdDialog::showEvent(QShowEvent *event)
{
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Running the steps then would place the window anew and replace the edit style
    // controller.
    if (!event->spontaneous())
        runGuarded(this, QStringLiteral("DoShow"), [this] { beforeShow(); });
    QDialog::showEvent(event);
    if (!event->spontaneous())
        runGuarded(this, QStringLiteral("DoShow"), [this] { afterShow(); });
}

void TfrmovkStdDialog::beforeShow()
{
    // The object name is what the placement is looked up with, and storePlacement passes the same
    // one. A dialog that is renamed no longer finds its old placement.
    if (keepsPlacement())
        formRestorePosition(this, objectName(), QString(), true, true);
    else
        placeFormAtPosition(this, m_position);
    // One controller at a time, however often the dialog is shown.
    delete m_editStyle;
    // The member is a QPointer, so it is null if the controller was destroyed elsewhere, and the
    // delete above then does nothing.
    m_editStyle = formInitEditStyle(this);
}

void TfrmovkStdDialog::afterShow()
{
    auto *ok = findChild<QAbstractButton *>(QStringLiteral("btnOk"));
    // Only the exact spelling "Ok" is replaced; any other caption given by a descendant stays.
    if (ok && ok->text() == QLatin1String("Ok"))
        ok->setText(QStringLiteral("OK"));
}

void TfrmovkStdDialog::hideEvent(QHideEvent *event)
{
    // Accepting and rejecting hide the dialog, so this covers both buttons. Closing by the window
    // frame comes through closeEvent first and may then store the same placement a second time.
    if (!event->spontaneous())
        runGuarded(this, QStringLiteral("DoHide"), [this] { storePlacement(); });
    QDialog::hideEvent(event);
}

void TfrmovkStdDialog::closeEvent(QCloseEvent *event)
{
    runGuarded(this, QStringLiteral("DoClose"), [this] { storePlacement(); });
    QDialog::closeEvent(event);
}

void TfrmovkStdDialog::storePlacement()
{
    if (keepsPlacement())
        formSavePosition(this, objectName());
}

// --- Keys ------------------------------------------------------------------------------------------------------------

void TfrmovkStdDialog::keyPressEvent(QKeyEvent *event)
{
    // Stays false when FormKeyDown does not run to its end. The key then goes to QDialog, which
    // also needs the unhandled keys for its own behaviour, such as Escape.
    bool handled = false;
    runGuarded(this, QStringLiteral("FormKeyDown"), [this, event, &handled] { handled = FormKeyDown(this, event); });
    if (handled)
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

bool TfrmovkStdDialog::FormKeyDown(QObject *, const QKeyEvent *Key)
{
    if (Key->key() != Qt::Key_F7)
        return false;
    // The mask drops other flags, such as that of the keypad. The comparisons are exact:
    // Ctrl+Alt+F7 fits neither branch, shows nothing and is still consumed.
    const Qt::KeyboardModifiers mods = Key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == (Qt::ShiftModifier | Qt::AltModifier))
        copyAndShow(objectName());
    else if (mods == Qt::AltModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        showFocusedControlName(mods);
    return true;
}

// Alt: the focused control's field; Ctrl+Shift+Alt: its name.
void TfrmovkStdDialog::showFocusedControlName(Qt::KeyboardModifiers Modifiers)
{
    QWidget *focused = formGetActiveControl(this);
    if (!focused) {
        ShowInfo(NoFocusedControl);
        return;
    }
    copyAndShow(Modifiers == Qt::AltModifier ? fieldPathText(ctrlGetFieldPath(focused)) : focused->objectName());
}
