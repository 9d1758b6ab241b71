#pragma once

// The selection dialog of the tests: it keeps the rows in a data source of its own, as the real dialog does, and
// answers ShowMatchDialog from a script: OK or Cancel, after moving to a row or ticking rows.

#include "lib/selection/MatchDialogHook.h"
#include "lib/source/ovkDatasource.h"

#include <QStringList>

#include <functional>
#include <memory>

class ScriptedMatchDialog : public IMatchDialogService {
public:
    ScriptedMatchDialog() { m_previous = installMatchDialogService(this); }
    ~ScriptedMatchDialog() override
    {
        FreeMatchDialog();
        installMatchDialogService(m_previous);
    }

    TovkDatasource *InitMatchDataSource(TMatchControl &) override
    {
        if (!m_dataSource) {
            m_dataSource = std::make_unique<TovkDatasource>();
            m_dataSource->ovkStandardFieldParams()->setEnabled(false);
        }
        return m_dataSource.get();
    }
    void BindMatchDialog(TMatchControl &) override { }
    bool ShowMatchDialog(const QString &SearchText) override
    {
        shown << SearchText;
        if (choose)
            choose(*m_dataSource);
        return answerOk;
    }
    void ResetMatchDialog() override { }
    void FreeMatchDialog() override
    {
        m_dataSource.reset();
        ++freed;
    }
    TovkDatasource *MatchDataSource() const override { return m_dataSource.get(); }

    // The search texts the dialog was shown with.
    QStringList shown;
    bool answerOk = true;
    // What the user does in the dialog before answering.
    std::function<void(TovkDatasource &)> choose;
    int freed = 0;

private:
    IMatchDialogService *m_previous = nullptr;
    std::unique_ptr<TovkDatasource> m_dataSource;
};
