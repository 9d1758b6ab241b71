#pragma once

// Filter definitions: ini texts that describe part of a filter dialog, kept per code in a local file or in the
// database (vis_s5010, skz 10). Each has a params text and a layout text; the dialog's status line names it.

#include <QString>
#include <QStringList>

class TovkCustomConnection;

struct TFilterDefinition {
    QString Code;
    // The code and the date of the definition in brackets.
    QString DisplayName;
    QString Params;
    QString Layout;
};

// The codes of a definition list: the entries between "," trimmed, each cut at its first "."; empty entries stay
// empty (they contribute nothing) and a code may come twice.
QStringList filterDefinitionCodes(const QString &DefinitionList);

// The definition of Code: the file s5010_10/s5010_10_<code>.ini below the resources folder (found in any letter
// case), else the vis_s5010 row of skz 10 whose code equals Code compared upper-cased, read with the system filters
// of a table with SID on Connection (the default connection when null). False when neither exists.
bool LoadFilterDefinition(TovkCustomConnection *Connection, const QString &Code, TFilterDefinition &Definition);

// The lines of a section of a definition file as the nested text they hold, unescaped.
QString definitionFileSection(const QStringList &FileLines, const QString &Section);

// Whether the dialog offers the favourite-establishments switches, weakest first.
enum TFavoriteFiltering { ffNone, ffActive, ffInclude, ffExclude };
// The setting of section "config", key "FavoriteFiltering" of a params text.
TFavoriteFiltering readFavoriteFiltering(const QString &ParamsText);
// The stronger of two settings: over several definitions the strongest wins.
TFavoriteFiltering strongerFavoriteFiltering(TFavoriteFiltering A, TFavoriteFiltering B);
