#include "plugins/vorlin/NoticeReport.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/win/winTempFiles.h"
#include "plugins/vorlin/vorlinSeams.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <memory>

namespace {

const QString ReportSID = QStringLiteral("18942001");
// deleted of a notice that a clerk rejected (a confirmed one is inactive, -1).
constexpr int RejectedNotice = -2;

bool found(TovkCustomConnection *Connection, const QString &SQL, const QString &Caption, const QStringList &Values,
    std::unique_ptr<TovkDatasource> &Source)
{
    Source = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
    return data_request_found_params(Source.get(), SQL, Caption, boundValues(Values), true);
}

// A new, empty file for the PDF in the user's temporary folder, reachable only by the user: the report replaces it
// keeping its mode.
QString newPdfFile()
{
    QString folder = gloText(QStringLiteral("GloTempPath"));
    if (IsEmptyText(folder))
        folder = GetTempDir();
    return IsEmptyText(folder) ? QString() : createTempFile(folder, QStringLiteral("$"), QStringLiteral(".pdf"));
}

} // namespace

bool AddNoticeReportToDms(TovkCustomConnection *Connection, const QString &UsecaseID)
{
    std::unique_ptr<TovkDatasource> usecase;
    // A row of a duplicate candidate names the candidate, not the notice's establishment: it has no report of its own.
    if (!found(Connection,
            QStringLiteral("select id, d0101_id, ins_date, deleted from ein_d_usecase where id = :id "
                           "and coalesce(usecase, '-') not in (vorlin.CONST_DUBL_BTR, vorlin.CONST_DUBL_BTS)"),
            QStringLiteral("Ein_d_usecase laden"), { UsecaseID }, usecase))
        return false;
    // A rejected notice is deleted from the list: its report belongs to no establishment, also when the notice was
    // tied to one before.
    if (usecase->asInteger(QStringLiteral("DELETED")) == RejectedNotice)
        return false;
    const QString d0101Id = usecase->asString(QStringLiteral("D0101_ID"));
    if (IsEmptyID(d0101Id))
        return false;

    const QString title = QStringLiteral("Gewerbemeldung ") + usecase->asString(QStringLiteral("INS_DATE"));
    std::unique_ptr<TovkDatasource> document;
    if (found(Connection,
            QStringLiteral("select id from vis_d0303 where bez = :bez and d0101_id = :id and imp_source = :id2 and "
                           "imp_id = :id3"),
            QStringLiteral("Dokument Gewerbemeldung"), { title, d0101Id, QStringLiteral("VORLIN"), UsecaseID },
            document))
        return false;

    const QString file = newPdfFile();
    if (file.isEmpty())
        return false;
    // The document library keeps its own copy: the PDF with the notice's personal data goes, filed or not.
    const auto removeFile = qScopeGuard([&file] { QFile::remove(file); });
    setGloText(QStringLiteral("GloMain_ID"), UsecaseID);
    vorlin::printReport(Connection, ReportSID, file);
    // The report replaces the empty file only with a PDF written whole.
    if (QFileInfo(file).size() <= 0)
        return false;
    return !IsEmptyID(vorlin::addDocument({ Connection, d0101Id, ReportSID, title, file, UsecaseID }));
}
