#pragma once

// The exports of libovksys.so, bound by name (dlsym) by the updater. Texts are zero-terminated byte strings: with
// the UTF-8 byte-order mark (EF BB BF) they are UTF-8, else Windows-1252; a null pointer is an empty text. Results
// are 32-bit codes, 0 for success. No export lets an exception out: an unexpected failure is 111.

#include <cstdint>

extern "C" {

// Connection file, connect parameters ("" or "USER=<user>;PASSWORD=<rest of the text>"), log file; 0, 110, 111, 112.
// A connection file that the set-up refuses gives 111; GetParam("CONNECT_ERROR") and the log file name the reason.
std::int32_t Connect(const char *connectionFile, const char *connectParams, const char *logFile);
// Closes the run log and frees the data module; afterwards the connect state is -1.
void Disconnect();
// Parameter lines ("StructUpdateAllowed=1"); the connect state when not connected, else 0 or 300.
std::int32_t SetParams(const char *lines);
// A Windows-1252 text in the library's static buffer of 1025 bytes, valid until the next GetParam or GetBL; the
// caller copies it at once and never frees it. While connected: USER, DATABASE (the database's name), SERVER_NAME
// (the server the session reached), LOGFILE_NAME and IsMSSQL ("0"). Empty when not connected, for an unknown name, and
// for a value that does not fit the buffer (refused whole, never cut). CONNECT_ERROR answers in every state: why the
// set-up of the last Connect failed (the refusal of its connection file, cut to the buffer), empty when it did not.
const char *GetParam(const char *name);
// Connection file, update script file; 0 no structure update due, 1 one is due, else a result code: 101 when the
// check could not read what it needs, with the reason in the run log of the connected session.
std::int32_t StructUpdateRequired(const char *connectionFile, const char *scriptFile);
// Update script file; the connect state when not connected, else the result of the update run.
std::int32_t ExecIniScript(const char *scriptFile);
// Application ini file; 0 or 77.
std::int32_t RunIniConvert(const char *iniFile);
// Points Text at the state code in the result buffer; the connect state when not connected, else 0, 120, 121, or
// 135 when the state code does not fit the buffer.
std::int32_t GetBL(const char **text);
// Connection file, script file; a set-up code, 131, or the script executor's result.
std::int32_t ExecNativeScript(const char *connectionFile, const char *scriptFile);
}

// The types the caller binds the exports by.
using TovksysConnect = decltype(&Connect);
using TovksysDisconnect = decltype(&Disconnect);
using TovksysSetParams = decltype(&SetParams);
using TovksysGetParam = decltype(&GetParam);
using TovksysStructUpdateRequired = decltype(&StructUpdateRequired);
using TovksysExecIniScript = decltype(&ExecIniScript);
