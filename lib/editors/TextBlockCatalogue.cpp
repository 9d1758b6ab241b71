/*
 * Reads a form's text blocks from VIS_A0018 as tree rows, reads one block by its ID and appends a
 * new one. Contents are stored as rich text and converted here, so the single read and the store
 * deal in plain text, while the tree rows carry INHALT as it is stored. Those two work on a data
 * source of their own that goes when they return; the catalogue fills the caller's.
 */
#include "lib/editors/TextBlockCatalogue.h"

#include "lib/foundation/RtfText.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"

namespace {

QString catalogueStatement()
{
    // A null tv_img is delivered as 1, so a row without an image number still has one in the tree.
    return QStringLiteral("Select ID, SID, BEZ, For_formular, Inhalt ") + CRLF
        + QStringLiteral("     , tv_own, tv_lvl, tv_pos, tv_hc, nvl( tv_img, 1) as TV_IMG, ") + CRLF
        + QStringLiteral("MANDANT, INS_USER, UPD_USER, DEL_USER, INS_DATE, UPD_DATE, DEL_DATE, DELETED ") + CRLF
        + QStringLiteral("FROM VIS_A0018 ") + CRLF + QStringLiteral("WHERE For_formular = :FOR_FORMULAR");
}

QString blockStatement()
{
    return QStringLiteral("Select ID, SID, BEZ, For_formular, Inhalt, tv_own ") + CRLF
        + QStringLiteral("     , MANDANT, INS_USER, UPD_USER, DEL_USER, INS_DATE, UPD_DATE, DEL_DATE, DELETED ") + CRLF
        + QStringLiteral("FROM VIS_A0018 ") + CRLF + QStringLiteral("WHERE ID = :ID");
}

// Only the columns are needed to add a block; reading the form's blocks with their contents would be wasted.
QString newBlockStatement()
{
    return QStringLiteral("Select ID, SID, BEZ, For_formular , Inhalt, MANDANT, INS_USER, UPD_USER, DEL_USER, "
                          "INS_DATE, UPD_DATE, DEL_DATE, DELETED, tv_img ")
        + CRLF + QStringLiteral("FROM VIS_A0018 ") + CRLF
        + QStringLiteral("WHERE For_formular = :FOR_FORMULAR AND 1 = 2");
}

} // namespace

int openTextBlockCatalogue(TovkCustomConnection *Connection, TovkDatasource *Catalogue, const QString &FormName)
{
    // New entries draw their tree key.
    Catalogue->ovkStandardFieldParams()->setHasFieldSID(true);
    return data_request(
        Connection, Catalogue, catalogueStatement(), QStringLiteral("Textbausteine"), boundValues({ FormName }), true);
}

bool readTextBlock(TovkCustomConnection *Connection, const QString &ID, TextBlock &Block)
{
    auto source = newThrowAwayDataSource(Connection);
    // Block is filled after the row was found; on false it keeps what the caller had in it.
    if (!data_request_found_params(
            source.get(), blockStatement(), QStringLiteral("Textbaustein lesen"), boundValues({ ID }), true))
        return false;
    Block.bez = source->asString(QStringLiteral("BEZ"));
    Block.text = rtfToPlainText(source->asString(QStringLiteral("INHALT")));
    return true;
}

bool storeTextBlock(
    TovkCustomConnection *Connection, const QString &FormName, const QString &Name, const QString &PlainText)
{
    auto source = newThrowAwayDataSource(Connection);
    // The request brings no rows, yet 0 is success: the append and the writes by column name below
    // need the column layout.
    if (data_request(Connection, source.get(), newBlockStatement(), QStringLiteral("Textbaustein speichern"),
            boundValues({ FormName }), true)
        != 0)
        return false;
    source->ovkStandardFieldParams()->setHasFieldSID(true);
    source->appendOvk();
    source->asString(QStringLiteral("BEZ"), Name);
    source->asString(QStringLiteral("FOR_FORMULAR"), FormName);
    source->setEntry();
    source->asString(QStringLiteral("INHALT"), plainTextToRtf(PlainText));
    // post ends the edit of the new row; whether the block was stored is decided by the update
    // that follows, with 0 as success.
    source->post();
    return apply_updates_ds(Connection, source.get(), false) == 0;
}
