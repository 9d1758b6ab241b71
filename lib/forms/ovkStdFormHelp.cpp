// The per-object services of a standard form: the menu of stored reports, the help menu and manuals, the
// document filter and the select of a catalogue.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/PopupMenus.h"
#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/forms/HelpDocuments.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/ovkdms/ovkdms.h"

#include <QAction>
#include <QMenu>

namespace {

// Builds the form's report and help menus, opens its manuals, and puts together the filters and
// statements for documents and catalogues. The help menu and its click handler share ssHelpLinks:
// initHelpmenu stores a path and tags the menu item with its index, and helpClick turns the tag
// back into the path. Report links are checked against the database line by line before they reach
// their menu. getD0303Filter settles whose documents are meant and how restricted the view is,
// then ovkdmsFilter fetches the filter text from the document library.
const QString HelpPath = QStringLiteral("GloHelpPath");

// An index past the end gives an empty text, so lines with fewer parts than expected need no check
// by the callers.
QString item(const QStringList &Items, int Index)
{
    return Items.value(Index).trimmed();
}

// Each round feeds the extended statement into the next, so the conditions add up in list order;
// without conditions the statement comes back unchanged.
QString withConditions(QString SQL, const QStringList &Conditions)
{
    for (const QString &condition : Conditions) {
        QString extended;
        sql_add_where(SQL, condition, false, extended);
        SQL = extended;
    }
    return SQL;
}

// The report of a link line as the user may see it: "sid;image;caption", the report's own image and name filling
// blank items; empty when the SID is no number or the report is not the user's.
QString reportLinkLine(TovkCustomConnection *Connection, const QStringList &Items)
{
    const QString sid = item(Items, 0);
    if (!sqlIsNumber(sid) || !Connection)
        return QString();
    // Built once, at the first call, and reused for every link. That works only because the SID is
    // a bound parameter and not part of the text.
    static const QString reportSql
        = withConditions(QStringLiteral("select sid, tv_img, bez from vis_s1711 s1711 where s1711.sid = :sid"),
            { QStringLiteral("S1711.OVKACTIVE > -1"), QStringLiteral("::Check_GloUserRoles( alias = s1711 )::"),
                QStringLiteral("::Glo_Fb_Filter( alias = s1711, level=m, al=2 )::"),
                QStringLiteral("s1711.deleted > -2"), QStringLiteral("s1711.tv_img > 0") });
    // The data source lives only in this function, so the values are copied into strings before it
    // returns.
    const std::unique_ptr<TovkDatasource> source = newThrowAwayDataSource(Connection);
    if (!data_request_found_params(
            source.get(), reportSql, QStringLiteral("Bericht für Funktion laden"), boundValues({ sid }), true))
        return QString();
    const TDataSet *data = source->DataSet();
    // For a report with image 5 and the name "Liste", the line "12;;" becomes "12;5;Liste", while
    // "12;7;Umsatz" stays as it is.
    const QString image
        = IsEmptyText(item(Items, 1)) ? data->FieldByName(QStringLiteral("tv_img"))->AsString() : item(Items, 1);
    const QString caption
        = IsEmptyText(item(Items, 2)) ? data->FieldByName(QStringLiteral("bez"))->AsString() : item(Items, 2);
    return sid + u';' + image + u';' + caption;
}

// A missing data set, a missing field and a blank value all give an empty text, so callers have
// one case to test.
QString datasetText(const TDataSet *Data, const QString &Field)
{
    const TField *field = Data ? Data->FindField(Field) : nullptr;
    return field ? field->AsString().trimmed() : QString();
}

QString ovkdmsFilter(const QString &ID, bool IsEstablishment, bool MDFilter, bool Restricted)
{
    char16_t *filter = nullptr;
    // The pointer from utf16() is valid only while ID exists unchanged, which holds for this call.
    // A result other than 0 gives an empty filter.
    if (d0303_Filter(reinterpret_cast<const char16_t *>(ID.utf16()), IsEstablishment, MDFilter, Restricted, &filter)
        != 0)
        return QString();
    // The text belongs to the library and goes back through ovkdms_FreeText, so it must be copied
    // first.
    const QString text = filter ? QString::fromUtf16(filter) : QString();
    ovkdms_FreeText(filter);
    return text;
}

} // namespace

// --- External links ----------------------------------------------------------------------------------------------

bool TfrmovkStdForm::initExternalLinks(
    QStringList &ssExterneLinks, const QString &sExternalLinks, QMenu *popLinks, const TNotifyEvent &externalLinksClick)
{
    // The list is emptied as well, so that no links of an earlier call remain when they are
    // switched off.
    if (gloBool(QStringLiteral("NoExternalLinks"))) {
        ssExterneLinks.clear();
        return false;
    }
    QStringList menuLines;
    bool anyLine = false;
    for (const QString &rawLine : sExternalLinks.split(CRLF)) {
        const QString line = rawLine.trimmed();
        // Blank lines and lines starting with "--" do not count as links; a text made only of
        // these leaves menu and list untouched.
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        // Set before the report is checked: when every link is refused, the menu is still rebuilt,
        // from an empty text, and the result then depends on the list.
        anyLine = true;
        const QStringList items = line.split(u';');
        // A caption of "-", as in ";;-", is a separator and needs no query.
        if (item(items, 2) == u"-") {
            menuLines << QStringLiteral("-");
            continue;
        }
        const QString menuLine = reportLinkLine(Fconnection, items);
        if (!menuLine.isEmpty())
            menuLines << menuLine;
    }
    if (!anyLine)
        return false;
    menuFromLines(this, ssExterneLinks, menuLines.join(CRLF), false, externalLinksClick, popLinks);
    return !ssExterneLinks.isEmpty();
}

// --- Help menu and manuals -----------------------------------------------------------------------------------------

bool TfrmovkStdForm::initHelpmenu(QMenu *pop)
{
    bool added = false;
    for (const QString &line : objectValue(QStringLiteral("helpfiles")).split(CRLF)) {
        const QStringList items = line.split(u';');
        if (IsEmptyText(item(items, 0)))
            continue;
        // The path is appended before the item is added, so size minus one is its index: the first
        // path in an empty list gets tag 0. Paths are only appended, which keeps the tags of
        // existing items valid.
        ssHelpLinks.append(helpFolderFile(item(items, 0)));
        bool isNumber = false;
        // An image that is blank or no number becomes -1, since toInt alone would give 0, which
        // could not be told from a real 0.
        const int image = item(items, 1).toInt(&isNumber);
        added = addMenu(this, pop, item(items, 2), -1, int(ssHelpLinks.size()) - 1, isNumber ? image : -1,
            [this](QObject *Sender) { helpClick(Sender); });
    }
    return added;
}

void TfrmovkStdForm::helpClick(QObject *Sender)
{
    const int tag = menuItemTag(qobject_cast<QAction *>(Sender));
    // A tag outside the list opens nothing.
    if (tag >= 0 && tag < ssHelpLinks.size())
        openHelpDocument(ssHelpLinks.at(tag));
}

// The file is the usage manual or the object's own one. A notice is filled only when that file is
// missing or none is assigned, and it doubles as the switch for offering the reference manual
// instead; answering no opens nothing.
void TfrmovkStdForm::doManual(bool bUseManual)
{
    // Folder and file name are joined without a separator, so GloHelpPath has to end with one.
    const QString folder = gloText(HelpPath);
    QString file;
    QString notice;
    if (bUseManual) {
        file = folder + gloText(QStringLiteral("GloHelpUsefile"));
        if (!FileExists(file))
            notice = QStringLiteral("Das Handbuch ") + file
                + QStringLiteral(" für die Bedienungshinweise wurde nicht gefunden.") + CRLF + CRLF;
    } else if (IsEmptyText(gloText(QStringLiteral("GloHelpfile")))) {
        notice = QStringLiteral("Dem Objekt ist kein eigenes Handbuch zugeordnet. ");
    } else {
        file = folder + gloText(QStringLiteral("GloHelpfile"));
        if (!FileExists(file))
            notice = QStringLiteral("Das Handbuch ") + file + QStringLiteral(" für das Objekt wurde nicht gefunden.")
                + CRLF + CRLF;
    }
    if (!notice.isEmpty()) {
        if (!AskYesNo(notice + QStringLiteral("Wollen Sie das \"Referenzhandbuch für TAVEK\" öffnen?")))
            return;
        file = folder + gloText(QStringLiteral("GloHelpManFile"));
    }
    openHelpDocument(file);
}

// The text passed in is not used; the file comes from the parameter "faq_file", with "FAQs.pdf" as
// default.
void TfrmovkStdForm::doFAQ(const QString &)
{
    openHelpDocument(helpFolderFile(getparam(QStringLiteral("faq_file"), QStringLiteral("FAQs.pdf"))));
}

// Tests the same path as doManual(true), so true means that manual opens without a question.
bool TfrmovkStdForm::isHelpHelpUse() const
{
    return FileExists(gloText(HelpPath) + gloText(QStringLiteral("GloHelpUsefile")));
}

bool TfrmovkStdForm::isHelpManual() const
{
    return FileExists(gloText(HelpPath) + gloText(QStringLiteral("GloHelpfile")));
}

QString TfrmovkStdForm::getManualContextReportSID()
{
    return lookup_value(Fconnection, QStringLiteral("VIS_S1711"), QString(), QStringLiteral("STDFORM_FIELDLIST"),
        QStringLiteral("suchb"), QStringLiteral("sid"));
}

// --- Documents and catalogues --------------------------------------------------------------------------------------

bool TfrmovkStdForm::isD0101(bool)
{
    // Three form names are enough on their own; frmD01xx counts only when its main table is
    // vis_d0101, compared without regard to case or outer blanks.
    const QString name = objectName();
    if (name == u"frmD0101" || name == u"frmD0101_BEH" || name == u"frmD0101_INT")
        return true;
    return name == u"frmD01xx" && getMainTablename().trimmed().toLower() == u"vis_d0101";
}

QString TfrmovkStdForm::getD0303Filter(const QString &sD0101_ID)
{
    const bool superAdminReads = getparamBool(QStringLiteral("DokumenteLesen_SuperAdmin"), false)
        || getparamBool(QStringLiteral("DokumenteBearbeiten_SuperAdmin"), false);
    // The restriction is lifted only when super mode is on, one of the two SuperAdmin parameters
    // is set and bTavekMode is off. Super mode alone, with neither parameter set, stays
    // restricted.
    const bool restricted = bTavekMode || !bSuperMode || !superAdminReads;
    const bool mdFilter = getparamBool(QStringLiteral("D0303_MD_FILTER"), false);
    // Forms that are not D0101 filter by the main form's ID and pass false for IsEstablishment;
    // sD0101_ID is ignored for them.
    if (!isD0101(false))
        return ovkdmsFilter(getGloMainForm_ID(), false, mdFilter, restricted);
    // The given ID goes before the form's own. If both are blank, "-9999" takes their place, so
    // the library is not asked with a blank ID here.
    QString id = IsEmptyText(sD0101_ID) ? getD0101_ID() : sD0101_ID;
    if (IsEmptyText(id))
        id = QStringLiteral("-9999");
    return ovkdmsFilter(id, true, mdFilter, restricted);
}

QString TfrmovkStdForm::getKatalogSelect(TovkDatasource *dsS01)
{
    const TDataSet *data = dsS01 ? dsS01->DataSet() : nullptr;
    const QString table = datasetText(data, QStringLiteral("tabellenname"));
    // The name comes from a catalogue row and goes into the statement as it is: only a plain name is taken.
    if (table.isEmpty() || !sqlIsIdentifier(table))
        return QString();
    QStringList conditions;
    const QString skz = datasetText(data, QStringLiteral("skz"));
    // A blank, non-numeric or negative skz adds no condition, so the select is not narrowed by it;
    // 3 adds "skz = 3".
    if (sqlIsNumber(skz) && skz.toDouble() >= 0)
        conditions << QStringLiteral("skz = ") + sqlNumber(skz);
    static const QStringList clientTables { QStringLiteral("VIS_A0001"), QStringLiteral("VIS_A0150"),
        QStringLiteral("VIS_A030502"), QStringLiteral("VIS_A030506") };
    // These tables are also limited to the current client. The name's case does not matter, so
    // "vis_a0150" gets the condition too, and with skz 3 both conditions apply.
    if (clientTables.contains(table, Qt::CaseInsensitive))
        conditions << QStringLiteral("mandant = ") + sqlQuoted(gloText(QStringLiteral("GloMandantSID")));
    return withConditions(QStringLiteral("SELECT * FROM ") + table, conditions);
}

bool TfrmovkStdForm::useGrid_ID(const QString &s)
{
    QString compact = s;
    // Blanks are removed and the text is put in upper case before the search, so "no_grid_id" with
    // blanks around it is found as well. Without the hint the result is true.
    compact.remove(u' ');
    return !SQLHasHint(QStringLiteral("NO_GRID_ID"), compact.toUpper());
}
