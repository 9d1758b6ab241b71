#pragma once

// Turns the settings of the old server program (VarnelSrv.ini beside the program the registry names, or the alias
// file that the application's ini file selects) into the installation's connection file tavekip_conn.ini, copies
// the UDL file beside it as tavekip_conn.udl and names the new file in the application's ini file.

#include <QString>

// Results, as the system library's export passes them on.
inline constexpr int kIniConvertOk = 0;
inline constexpr int kIniConvertFailed = 77;

// The class identifier under which the old server program is registered (user's classes, else the machine's); the
// default value of its LocalServer32 key is the program's path.
extern const QString kVarnelSrvClassId;

// kIniConvertOk after "Konvertierung erfolgreich", else kIniConvertFailed. Files copied before a failure stay.
// The password moves over as stored when it is enciphered; one written in plain text is enciphered. It is never
// shown or logged here.
int ConvertOldConnectIni(const QString &AppIni);
