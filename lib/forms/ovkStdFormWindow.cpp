// The standard form as a window: shown modally or not, hidden, closed, activated, its deferred new entry and its keys.
#include "lib/forms/ovkStdForm.h"
#include "lib/foundation/KeyModifiers.h"

#include "lib/controls/SupportKeys.h"
#include "lib/data/GloParams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/runlog/PackageContext.h"
#include "platform/core/Exception.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <exception>

namespace {

const QString NoFocusedControl = QStringLiteral("Es konnte kein aktuelles Eingabeelement ermittelt werden.");

// Runs the form's part of a Qt event handler: no exception of a descendant's step leaves the handler.
template <class Work> void guarded(const QObject *Form, const char *Handler, Work &&work) noexcept
{
    try {
        work();
    } catch (const Exception &e) {
        ShowException(e, Form, QString::fromLatin1(Handler));
    } catch (const std::exception &e) {
        IntWarning(QString::fromLatin1(Handler) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()), Form);
    } catch (...) {
        IntWarning(QString::fromLatin1(Handler) + QStringLiteral(": unbekannter Fehler"), Form);
    }
}

QString traceParam(const QString &Name)
{
    return GlobalContext ? GlobalContext->GetTraceParam(Name, QString()) : QString();
}

} // namespace

// --- Showing, hiding, closing ----------------------------------------------------------------------------------------

int TfrmovkStdForm::ShowModal()
{
    QEventLoop loop;
    m_modalLoop = &loop;
    setWindowModality(Qt::ApplicationModal);
    setModalBorderIcons();
    show();
    if (isVisible())
        loop.exec();
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
    return ResultValue();
}

// System menu, maximise and help, no minimise. Set before showing: changing the flags of a shown window hides it.
void TfrmovkStdForm::setModalBorderIcons()
{
    if (FovkFormKind != bfkNormal || isVisible())
        return;
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

void TfrmovkStdForm::showEvent(QShowEvent *event)
{
    guarded(this, "showEvent", [this] { beforeShow(); });
    TovkForm::showEvent(event);
    guarded(this, "showEvent", [this] { afterInheritedShow(); });
}

// Steps of showing up to the inherited show.
void TfrmovkStdForm::beforeShow()
{
    TovkStdFormParamsObj &p = *stdFormParamsObj;
    if (isModal() || m_modalLoop)
        p.Localmessage = true;
    publishObjCode();
    defaultWindowNames();
    if (p.Formstyle != stdffs_Container && bGetWindowView)
        restoreWindowPlacement();
    if (!gloBool(QStringLiteral("GloStandAlone"))) {
        if (bShowZoomed)
            setWindowState(windowState() | Qt::WindowMaximized);
        else if (bShowNormal)
            setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    }
    bFormShowDone = true;
    refreshButtons();
}

void TfrmovkStdForm::afterInheritedShow()
{
    bCloseQuery = false;
    bCloseSaved = false;
    doActivate();
    if (traceParam(QStringLiteral("S0141")).isEmpty() && bEnableS0141) {
        timerS0141->start(0);
        s0141Init(false);
        alCheckS0141();
    }
    const TStdFormModus modus = stdFormParamsObj->Modus;
    if (modus == stdfmod_New || modus == stdfmod_Dupli)
        timerNew->start(0);
    afterShow0();
    bFormShowDoneAfter = true;
}

void TfrmovkStdForm::defaultWindowNames()
{
    TovkStdFormParamsObj &p = *stdFormParamsObj;
    if (p.Winname.isEmpty())
        p.Winname = objectName();
    if (p.Formname_Label.isEmpty())
        p.Formname_Label = p.Winname;
}

void TfrmovkStdForm::hideEvent(QHideEvent *event)
{
    TovkForm::hideEvent(event);
    if (m_modalLoop)
        m_modalLoop->quit();
    guarded(this, "hideEvent", [this] { doDeactivate(); });
}

void TfrmovkStdForm::closeEvent(QCloseEvent *event)
{
    guarded(this, "closeEvent", [this] {
        defaultWindowNames();
        saveWindowPlacement();
    });
    TovkForm::closeEvent(event);
    if (event->isAccepted())
        guarded(this, "closeEvent", [this] { afterClose(); });
}

void TfrmovkStdForm::afterClose()
{
    if (!IsEmptyID(stdFormParamsObj->sObjektCode))
        setGloText(QStringLiteral("Obj_Code"), QString());
    if (stdFormParamsObj->Formstyle == stdffs_Container)
        zenorFormClosed();
    reactivateOwner();
}

void TfrmovkStdForm::reactivateOwner()
{
    if (auto *owner = qobject_cast<TfrmovkStdForm *>(parentWidget()))
        owner->doActivate();
}

void TfrmovkStdForm::doActivate()
{
    const TovkStdFormParamsObj &p = *stdFormParamsObj;
    setGloText(QStringLiteral("GloObjCode"), p.sObjektCode);
    setGloText(QStringLiteral("GloObjSID"), p.sObjektSID);
    setGloText(QStringLiteral("GloObjFormname"), getFormname());
    setGloText(QStringLiteral("GloObjFormtitle"), IsEmptyText(p.Title) ? windowTitle() : p.Title);
    setGloText(QStringLiteral("GloS5200_SID"), p.sObjektSID);
    setGloText(QStringLiteral("GloRef_Obj"), getMainTablename());
    if (Fconnection && !IsEmptyID(p.sObjektCode))
        dbSetObjCode(Fconnection, p.sObjektCode);
    setGloBool(QStringLiteral("GloDMSForceUseIntern"), getparamBool(QStringLiteral("DMSForceUseIntern"), false));
    timerS0141->start(0);
}

void TfrmovkStdForm::doDeactivate() { }

void TfrmovkStdForm::timerNewTimer()
{
    timerNew->stop();
    guarded(this, "timerNew", [this] { runDeferredNew(); });
}

// The new or duplicate entry of a form opened for it; a modal form that fails closes with the failure's code.
void TfrmovkStdForm::runDeferredNew()
{
    const TStdFormModus modus = stdFormParamsObj->Modus;
    int result = 0;
    if (modus == stdfmod_New)
        result = doNew(false);
    else if (modus == stdfmod_Dupli)
        result = doDuplicate();
    if (result == 0 || !isModal())
        return;
    setResultValue(modus == stdfmod_New && bModalNewModeBreakOK ? 0 : result);
    close();
}

// --- Keys ------------------------------------------------------------------------------------------------------------

void TfrmovkStdForm::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    guarded(this, "keyPressEvent",
        [this, event, &handled] { handled = handleFormKey(event) || pressDialogButton(*event); });
    if (handled)
        event->accept();
    else
        TovkForm::keyPressEvent(event);
}

void TfrmovkStdForm::setDialogButtons(QPushButton *Default, QPushButton *Cancel)
{
    m_defaultButton = Default;
    m_cancelButton = Cancel;
    if (Default)
        Default->setDefault(true);
}

bool TfrmovkStdForm::pressDialogButton(const QKeyEvent &Key)
{
    // A form without dialog buttons keeps its keys.
    if ((!m_defaultButton && !m_cancelButton) || !pressedAlone(Key))
        return false;
    QAbstractButton *button = nullptr;
    if (Key.key() == Qt::Key_Return || Key.key() == Qt::Key_Enter) {
        // A tool button, such as the "…" of a selection, is pressed as a push button is; a check box keeps the
        // default button's Return.
        QWidget *focus = focusWidget();
        QAbstractButton *focused = qobject_cast<QPushButton *>(focus);
        if (!focused)
            focused = qobject_cast<QToolButton *>(focus);
        button = focused ? focused : m_defaultButton.data();
    } else if (Key.key() == Qt::Key_Escape) {
        button = m_cancelButton;
    }
    if (!button)
        return false;
    // A hidden or disabled button takes no key, as it takes no click.
    if (button->isVisibleTo(this) && button->isEnabled())
        button->click();
    return true;
}

bool TfrmovkStdForm::handleFormKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_R && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        if (GlobalContext)
            GlobalContext->SetTraceParamBool(QStringLiteral("S0141"), true);
        return true;
    }
    if (key == Qt::Key_F1 && (mods == Qt::AltModifier || mods == Qt::ShiftModifier)) {
        // Shift+F1 stands for the caption's help button, which not every window manager shows.
        doManualContext();
        return true;
    }
    if (key == Qt::Key_F7) {
        showControlName(mods);
        return true;
    }
    return false;
}

// F7 with Shift+Alt: the form's name; with Alt: the focused field's "table.field"; with Ctrl+Shift+Alt: the focused
// control's name.
void TfrmovkStdForm::showControlName(Qt::KeyboardModifiers Modifiers)
{
    if (Modifiers == (Qt::ShiftModifier | Qt::AltModifier)) {
        if (!stdFormParamsObj->Formname.isEmpty())
            copyAndShow(objectName());
        return;
    }
    const bool fieldPath = Modifiers == Qt::AltModifier;
    if (!fieldPath && Modifiers != (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        return;
    QWidget *focused = focusWidget();
    if (!focused) {
        ShowInfo(NoFocusedControl);
        return;
    }
    copyAndShow(fieldPath ? fieldPathText(ctrlGetFieldPath(focused)) : focused->objectName());
}
