/*
 * Decides by the number of registered progresses whether a run opens a modal window or is driven
 * inside the one already open. The main run holds the window in m_form while exec lasts; nested
 * runs, screen updates and Resume reach it through that pointer.
 */
#include "lib/dialogs/WinProgressManager.h"

#include "lib/dialogs/ProgressForm.h"
#include "platform/core/Exception.h"

#include <memory>
#include <utility>

TWinProgressManager::TWinProgressManager(QObject *AOwner)
    : TProgressManager(AOwner)
{
}

TWinProgressManager::~TWinProgressManager()
{
    delete m_form.data();
}

void TWinProgressManager::Run()
{
    if (GetProgressCount() == 1)
        runMain();
    else
        runNested();
}

void TWinProgressManager::runMain()
{
    if (m_form)
        throw Exception(QStringLiteral("Es existiert bereits ein Progress-Dialog!"));
    std::exception_ptr failure;
    {
        const std::unique_ptr<TfrmProgress> form(new TfrmProgress(this));
        m_form = form.get();
        form->exec();
        failure = form->takeFailure();
    }
    // Raised after the inner scope has destroyed the form, so the window is gone before the caller
    // handles the exception.
    if (failure)
        std::rethrow_exception(failure);
}

void TWinProgressManager::runNested()
{
    if (m_form)
        m_form->setDialogType(MultiProgress);
    // The last registered progress is the one to drive: with three registered, index 2.
    DriveProgress(GetProgressByIndex(GetProgressCount() - 1));
}

TfrmProgress *TWinProgressManager::Form() const
{
    return m_form;
}

void TWinProgressManager::UpdateGUI()
{
    if (m_form && m_form->isVisible())
        m_form->UpdateGUI();
}

void TWinProgressManager::Resume()
{
    TProgressManager::Resume();
    if (m_form)
        m_form->resumeWork();
}

void CreateProgressManager()
{
    if (MyProgressManager)
        throw Exception(QStringLiteral("Globales Objekt \"MyProgressManager\" wurde bereits erzeugt."));
    MyProgressManager = new TWinProgressManager();
}

void FreeProgressManager()
{
    if (!MyProgressManager)
        throw Exception(QStringLiteral("Globales Objekt \"MyProgressManager\" wurde bereits freigegeben."));
    // The global is null before the destructor runs, so code reached from there does not find a
    // half-destroyed manager.
    delete std::exchange(MyProgressManager, nullptr).data();
}
