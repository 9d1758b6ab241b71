#include "plugins/vorlin/EstablishmentCode.h"

void AssignEstablishmentCode(TovkDatasource *Datasource, const QString &D0101_ID) { }

void BuildCodeFromKfzKz(TovkCustomConnection *Connection, const QString &ZB, QString &Code)
{
    Code.clear();
}
