#include "plugins/vorlin/NoticeReport.h"

bool AddNoticeReportToDms(TovkCustomConnection *Connection, const QString &UsecaseID)
{
    return false;
}
