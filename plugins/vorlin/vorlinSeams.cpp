#include "plugins/vorlin/vorlinSeams.h"

#include "lib/controls/MaskNumberFormats.h"
#include "lib/foundation/qzvTextPos.h"
#include "plugins/vorlin/DmsDocument.h"
#include "plugins/vorlin/StoredReportPdf.h"
#include "plugins/vorlin/WizardStandIn.h"

#include <utility>

namespace vorlin {

namespace {

// The installed hook of a kind; the four kinds have different signatures, so each type names one hook.
template <typename Hook> Hook &installed()
{
    static Hook hook;
    return hook;
}

// A mask edit's number-format fields without the window: the processing may run where there is none.
class FormatCarrier : public TovkNumberMaskFields {
public:
    QString EditMask() const override { return m_mask; }
    void setEditMask(const QString &Mask) override { m_mask = Mask; }

private:
    QString m_mask;
};

// The format of the number kind as a mask edit takes it and its next number (user -1); the running number is
// drawn on the default connection, the module's.
QString maskFormatNumber(TovkCustomConnection *Connection, const QString &Kind, const QString &SKZ, bool &Defined)
{
    FormatCarrier format;
    InitNumberMaskFields(Connection, Kind, format, SKZ);
    Defined = !IsEmptyID(format.sAxx_SID);
    return Defined ? NextMaskNumber(format, QStringLiteral("-1"), QString(), QString(), false, 1, 0) : QString();
}

} // namespace

WizardHook setWizardHook(WizardHook Hook)
{
    return std::exchange(installed<WizardHook>(), std::move(Hook));
}

bool showWizard(TovkCustomConnection *Connection, const QString &D_BTS_ID)
{
    return installed<WizardHook>() ? installed<WizardHook>()(Connection, D_BTS_ID)
                                   : wizardStandIn(Connection, D_BTS_ID);
}

NumberFormatHook setNumberFormatHook(NumberFormatHook Hook)
{
    return std::exchange(installed<NumberFormatHook>(), std::move(Hook));
}

QString nextFormatNumber(TovkCustomConnection *Connection, const QString &Kind, const QString &SKZ, bool &Defined)
{
    Defined = false;
    return installed<NumberFormatHook>() ? installed<NumberFormatHook>()(Connection, Kind, SKZ, Defined)
                                         : maskFormatNumber(Connection, Kind, SKZ, Defined);
}

ReportPrintHook setReportPrintHook(ReportPrintHook Hook)
{
    return std::exchange(installed<ReportPrintHook>(), std::move(Hook));
}

void printReport(TovkCustomConnection *Connection, const QString &ReportSID, const QString &File)
{
    if (installed<ReportPrintHook>())
        installed<ReportPrintHook>()(Connection, ReportSID, File);
    else
        printStoredReportPdf(Connection, ReportSID, File);
}

DocumentHook setDocumentHook(DocumentHook Hook)
{
    return std::exchange(installed<DocumentHook>(), std::move(Hook));
}

QString addDocument(const NoticeDocument &Document)
{
    if (installed<DocumentHook>())
        return installed<DocumentHook>()(Document);
    return addNoticeDocumentToDms(
        Document.Connection, Document.D0101_ID, Document.ReportSID, Document.Title, Document.File, Document.UsecaseID);
}

} // namespace vorlin
