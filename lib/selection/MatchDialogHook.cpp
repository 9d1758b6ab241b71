/*
 * Routes the calls for the shared selection dialog to one service behind a process-wide pointer.
 * While that pointer is null, a fallback without window answers instead. The free functions look
 * the service up on each call, so a newly installed service counts from the next call on.
 * GetMatchDataSource needs an InitMatchDataSource before it, as it raises when the current service
 * has no data source.
 */
#include "lib/selection/MatchDialogHook.h"

#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"

#include <memory>

namespace {

class WindowlessMatchDialog : public IMatchDialogService {
public:
    TovkDatasource *InitMatchDataSource(TMatchControl &) override
    {
        // Made on the first request and then reused; pointers given out end with FreeMatchDialog.
        if (!m_dataSource)
            m_dataSource = std::make_unique<TovkDatasource>();
        m_dataSource->ovkStandardFieldParams()->setEnabled(false);
        return m_dataSource.get();
    }
    void BindMatchDialog(TMatchControl &) override { }
    bool ShowMatchDialog(const QString &) override { return false; }
    void ResetMatchDialog() override { }
    void FreeMatchDialog() override { m_dataSource.reset(); }
    TovkDatasource *MatchDataSource() const override { return m_dataSource.get(); }

private:
    std::unique_ptr<TovkDatasource> m_dataSource;
};

WindowlessMatchDialog &windowless()
{
    // A local static: the fallback comes into being only when it is first needed.
    static WindowlessMatchDialog service;
    return service;
}

IMatchDialogService *installed = nullptr;

} // namespace

IMatchDialogService *installMatchDialogService(IMatchDialogService *Service)
{
    // The caller gets the earlier pointer to put back later; null here means that the fallback was
    // in use.
    IMatchDialogService *previous = installed;
    installed = Service;
    return previous;
}

IMatchDialogService &matchDialogService()
{
    return installed ? *installed : windowless();
}

TovkDatasource *InitMatchDataSource(TMatchControl &Control)
{
    return matchDialogService().InitMatchDataSource(Control);
}

void BindMatchDialog(TMatchControl &Control)
{
    matchDialogService().BindMatchDialog(Control);
}

bool ShowMatchDialog(const QString &SearchText)
{
    return matchDialogService().ShowMatchDialog(SearchText);
}

void ResetMatchDialog()
{
    matchDialogService().ResetMatchDialog();
}

void FreeMatchDialog()
{
    matchDialogService().FreeMatchDialog();
}

void InitMatchDialog(TMatchControl &Control, QWidget *Owner, bool IsDropDown, int MinWidth)
{
    matchDialogService().InitMatchDialog(Control, Owner, IsDropDown, MinWidth);
}

QWidget *GetMatchGrid()
{
    return matchDialogService().MatchGrid();
}

void ReleaseMatchGrid()
{
    matchDialogService().ReleaseMatchGrid();
}

TovkDatasource *GetMatchDataSource()
{
    TovkDatasource *dataSource = matchDialogService().MatchDataSource();
    if (!dataSource)
        throw EovkException(QStringLiteral("GetMatchDataSpource : MatchDialog not assigned"));
    return dataSource;
}
