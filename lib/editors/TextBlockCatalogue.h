#pragma once

// The text-block catalogue VIS_A0018: the statements that read a form's blocks and one block, and storing a text
// as a new block. The form name and the key are bound, never part of the statement.

#include <QString>

class TovkCustomConnection;
class TovkDatasource;

// The catalogue of the form as tree rows (ID, SID, BEZ, FOR_FORMULAR, INHALT, the tree columns and the standard
// fields); 0 or the data request's failure.
int openTextBlockCatalogue(TovkCustomConnection *Connection, TovkDatasource *Catalogue, const QString &FormName);

struct TextBlock {
    QString bez;
    // The block's text as plain text.
    QString text;
};

// The block of that ID; false when there is none.
bool readTextBlock(TovkCustomConnection *Connection, const QString &ID, TextBlock &Block);

// A new block entry of the form at the top of its tree, the text stored as rich text; false when the catalogue
// could not be read or saved (the failure was shown).
bool storeTextBlock(
    TovkCustomConnection *Connection, const QString &FormName, const QString &Name, const QString &PlainText);
