#pragma once

// The code of a new register establishment (vis_d0101.code).

#include <QString>

class TovkCustomConnection;
class TovkDatasource;

// Gives the establishment D0101_ID of the community ZB a new code; Datasource only supplies the connection. Does
// not commit.
void AssignEstablishmentCode(TovkDatasource *Datasource, const QString &D0101_ID, const QString &ZB);
// The code without a number format: ZB + " ?" when the community has no vehicle-registration letters, else the
// running number of those letters followed by them ("17AB"), or the letters alone when no number is drawn.
void BuildCodeFromKfzKz(TovkCustomConnection *Connection, const QString &ZB, QString &Code);
