// The data sources of the import wizard and their reading.
#include "plugins/vorlin/VorlinWizard.h"

#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "plugins/vorlin/WizardRows.h"

namespace {

// A party's name: a natural person's may stand in its first and last name alone.
QString partyName(const QString &Alias)
{
    // nullif() turns an empty bezeichnung into NULL, so coalesce() moves on to the joined first
    // and last name; concat_ws() skips a NULL part together with its blank. With bezeichnung '',
    // vorname 'Anna' and name 'Berg' the result is 'Anna Berg'. The single arg() call replaces
    // each %1. The alias goes into the statement as plain text, so pass a fixed table alias, not a
    // value.
    return QStringLiteral("coalesce(nullif(%1.bezeichnung, ''), concat_ws(' ', %1.vorname, %1.name))").arg(Alias);
}

// " (Geb.-Datum: dd.mm.yyyy)" after a person's name; NULL without a birth date.
QString birthDateSuffix(const QString &Alias)
{
    // The CASE has no ELSE and so gives NULL without a date. concat() treats that NULL as nothing,
    // while || would turn the whole name into NULL: keep this expression an argument of concat(),
    // as both users of it do.
    return QStringLiteral("CASE WHEN %1.geburtsdatum IS NOT NULL THEN ' (Geb.-Datum: ' "
                          "|| to_char(%1.geburtsdatum, 'dd.mm.yyyy') || ')' END")
        .arg(Alias);
}

// A register party's name as the wizard shows it, in the candidates and in the panel of a chosen one: a natural
// person with its birth date.
QString registerPartyName(const QString &Alias)
{
    // The arg() call belongs to the middle literal alone, as partyName() and birthDateSuffix()
    // have already put the alias into their own parts. For a bez_art other than 'N' the outer CASE
    // gives NULL, which concat() drops, leaving the bare name.
    return QStringLiteral("concat(") + partyName(Alias)
        + QStringLiteral(", CASE WHEN %1.bez_art = 'N' THEN ").arg(Alias) + birthDateSuffix(Alias)
        + QStringLiteral(" END)");
}

// The notice's operator with its postal address; a foreign country by its name, else by its number.
const QString OperatorSql = QStringLiteral("SELECT CAST(NULL AS varchar) code, concat(")
    + partyName(QStringLiteral("p")) + QStringLiteral(", ") + birthDateSuffix(QStringLiteral("p"))
    + QStringLiteral(") bezeichnung, "
                     "       CAST(NULL AS varchar) bezeichnung2, p.rechtsform, p.a0101_03_sid, pa.iso_nr land, pa.plz, "
                     "       concat(pa.ort, CASE WHEN pa.ortsteil IS NOT NULL THEN ' / ' || pa.ortsteil END, CASE WHEN "
                     "pa.iso_nr <> '276' THEN ' (' || coalesce((SELECT min(c.bez) FROM glo_a24 c WHERE c.iso = "
                     "pa.iso_nr AND c.deleted = 0), pa.iso_nr) || ')' END) ort, "
                     "       concat_ws(' ', pa.strasse, nullif(concat(pa.hausnr, pa.hausnr_zusatz), '')) strasse "
                     "  FROM ein_d_funktion f "
                     "  JOIN ein_d_person p ON p.id = f.d_pers_id "
                     "  LEFT JOIN ein_r_fkt_adr fa ON fa.d_fkt_id = f.id AND fa.typ = 'Postadresse' "
                     "  LEFT JOIN ein_d_adresse a ON a.id = fa.d_adr_id "
                     "  LEFT JOIN ein_d_postadresse pa ON pa.d_adr_id = a.id "
                     " WHERE f.typ = 'Betreiber' AND f.d_bts_id = :ID");

// The staged establishment with its site address and its trade number.
const QString EstablishmentSql = QStringLiteral(
    "SELECT bts.id, CAST(NULL AS varchar) code, bts.zusatzbez, bts.bezeichnung, bts.gueltig_von, pa.iso_nr land, "
    "       pa.plz, concat(pa.ort, CASE WHEN pa.ortsteil IS NOT NULL THEN ' / ' || pa.ortsteil END) ort, "
    "       concat_ws(' ', pa.strasse, nullif(concat(pa.hausnr, pa.hausnr_zusatz), '')) strasse, "
    "       (SELECT max(r.nummer) FROM ein_r_bts_reg rr JOIN ein_d_registrierung r ON r.id = rr.d_reg_id "
    "         WHERE rr.d_bts_id = bts.id AND r.code = '0113') gewerbe_nr "
    "  FROM ein_d_betriebsstaette bts "
    "  LEFT JOIN ein_r_bts_adr ba ON ba.d_bts_id = bts.id AND ba.typ = 'Standortadresse' "
    "  LEFT JOIN ein_d_postadresse pa ON pa.d_adr_id = ba.d_adr_id "
    " WHERE bts.id = :ID");

// The two duplicate use cases are left out because CandidatesSql reads them. A D0101_ID found here
// is therefore a register establishment the notice already names, not a candidate still to be
// chosen.
const QString UsecaseSql = QStringLiteral(
    "SELECT uc.* FROM ein_d_usecase uc WHERE uc.usecase NOT IN ('DUBLETTE_BTR', 'DUBLETTE_BTS') AND uc.d_bts_id = :ID");

// The departments the user may work in, with the working columns of the wizard.
const QString DepartmentsSql = QStringLiteral(
    "SELECT a0101_06.sid, a0101_06.bez, a0101_06.kurzb, a0101_06.fb, -1 a0150_sid, CAST(NULL AS varchar(200)) "
    "a0150_bez, -1 a0101_01_sid, -1 a0115_sid, CAST(NULL AS integer) ERSTKONTROLLE_TAGE, 0 auswahl, 0 readonly "
    "  FROM vis_a0101 a0101_06 "
    " WHERE a0101_06.skz = 6 AND a0101_06.deleted = 0 AND a0101_06.fb IS NOT NULL "
    "   AND ::glo_FB_filter(alias=a0101_06,level=m,al=2,useproz=0):: "
    " ORDER BY a0101_06.fb");

// The columns every part of the candidates shares; d0101 is the candidate, btr the operator whose legal form counts.
const QString CandidateColumns = QStringLiteral(
    "d0101.id, d0101.code, d0101.zusatzbez name1, d0101.skz, "
    "dbo.GetAdresse(d0101.strasse, d0101.hausnr, d0101.hausnr_zusatz, d0101.plz, d0101.ort, d0101.ortsteil) adresse, "
    "0 dublette, d0101.fb d0101_fb, ovkUtils.Get_FB2KurzbV(d0101.fb) fachb, "
    "(SELECT string_agg(a.bez, ',' || chr(13) ORDER BY a.bez) FROM vis_d010101 d1 "
    "   JOIN vis_a010108 a ON a.sid = d1.a010108_sid WHERE d1.d0101_id = d0101.id AND d1.deleted = 0 "
    "    AND d1.aktiv = 1) d010101_bez, "
    "rtrim(concat(CASE WHEN d0101.anmeldung > to_date('31.12.1920', 'dd.mm.yyyy') "
    "                  THEN to_char(d0101.anmeldung, 'dd.mm.yyyy') END, "
    "             ' - ', to_char(d0101.abmeldung, 'dd.mm.yyyy')), ' -') an_abmeldung, "
    "CASE WHEN d0101.abmeldung IS NULL THEN 1 ELSE 0 END is_angemeldet, "
    "(SELECT s50.code FROM vis_s50 s50 WHERE s50.sid = d0101.mandant) s50_code, "
    "btr.a0101_03_sid, lf.kurzb a0101_03_kurzb, lf.code a0101_03_code ");

// Operators named by the notice's duplicate use cases, their establishments in the user's districts, and
// establishments named on their own. An operator of another client is read-only when the installation says so.
const QString CandidatesSql = QStringLiteral("SELECT 'Betreiber' typ, CAST('-1' AS varchar) d0101_id3, concat(")
    + registerPartyName(QStringLiteral("d0101"))
    + QStringLiteral(", CASE WHEN parent.id IS NOT NULL THEN chr(13) || chr(10) || 'vertreten durch ' || ")
    + partyName(QStringLiteral("parent"))
    + QStringLiteral(" END) bez, "
                     "       1 IsBtr, 1 bold, "
                     "       CASE WHEN :OwnOnly = 1 AND d0101.mandant <> :Mandant THEN 1 ELSE 0 END ReadOnly, "
                     "       (SELECT count(*) FROM vis_d0101 b WHERE b.d0101_id3 = d0101.id AND b.skz = 1 AND "
                     "b.deleted = 0) anz_bts, ")
    + CandidateColumns
    + QStringLiteral("  FROM ein_d_usecase uc "
                     "  JOIN vis_d0101 d0101 ON d0101.id = uc.d0101_id "
                     "  JOIN vis_d0101 btr ON btr.id = d0101.id "
                     "  LEFT JOIN vis_d0101 parent ON parent.id = d0101.d0101_id3 "
                     "  LEFT JOIN vis_a0101 lf ON lf.sid = btr.a0101_03_sid AND lf.skz = 3 "
                     " WHERE uc.d_bts_id = :ID1 AND uc.deleted = -1 AND uc.usecase = 'DUBLETTE_BTR' "
                     "UNION ALL "
                     "SELECT 'Betriebsstätte', d0101.d0101_id3, d0101.bezeichnung, 0, 0, 0, 0, ")
    + CandidateColumns
    + QStringLiteral(
        "  FROM ein_d_usecase uc "
        "  JOIN vis_d0101 d0101 ON d0101.d0101_id3 = uc.d0101_id AND d0101.skz = 1 AND d0101.deleted = 0 "
        "  JOIN vis_d0101 btr ON btr.id = d0101.d0101_id3 "
        "  LEFT JOIN vis_a0101 lf ON lf.sid = btr.a0101_03_sid AND lf.skz = 3 "
        " WHERE uc.d_bts_id = :ID2 AND uc.deleted = -1 AND uc.usecase = 'DUBLETTE_BTR' "
        "   AND ::glo_zb_filter(alias=d0101, level=b, al=2):: "
        "UNION ALL "
        "SELECT 'Betriebsstätte', '-1', concat(d0101.bezeichnung, chr(13) || chr(10) || 'ohne Betreiber'), 2, 1, 0, "
        "       0, ")
    + CandidateColumns
    + QStringLiteral("  FROM ein_d_usecase uc "
                     "  JOIN vis_d0101 d0101 ON d0101.id = uc.d0101_id "
                     "  LEFT JOIN vis_d0101 btr ON btr.id = d0101.d0101_id3 "
                     "  LEFT JOIN vis_a0101 lf ON lf.sid = btr.a0101_03_sid AND lf.skz = 3 "
                     " WHERE uc.d_bts_id = :ID3 AND uc.deleted = -1 AND uc.usecase = 'DUBLETTE_BTS' "
                     "   AND ::glo_zb_filter(alias=d0101, level=b, al=2):: "
                     " ORDER BY 2, 1 DESC, 5");

// The staged business types against the catalogue; a catalogue code counts only for the kind 'TAVEK'.
const QString BusinessTypesSql = QStringLiteral(
    "SELECT ba.id, ba.art, coalesce(ba.lbez, ba.bez, a.lbez, a.bez) bez, ba.code, "
    "       coalesce(a.fb, ba.fachbereich) fachbereich, ba.scope, "
    "       substr(ovkUtils.Get_FB2KurzbV(coalesce(a.fb, ba.fachbereich)), 1, 100) ba_fachb, "
    "       coalesce(a.sid, -1) a010108_sid, a.bez a010108_bez, a.code a010108_code, 0 fb_ok, "
    "       concat_ws(' ', ba.scope, (SELECT min(w.bez) FROM vis_a008901 w "
    "                                  WHERE w.skz = 30 AND w.deleted = 0 AND replace(w.code, '.', '') = ba.scope)) "
    "       wzg_bez "
    "  FROM ein_d_betriebsart ba "
    "  LEFT JOIN vis_a010108 a ON ba.art = 'TAVEK' AND a.code = ba.code AND a.deleted = 0 AND a.skz IN (1,2,3,5) "
    " WHERE ba.d_bts_id = :ID "
    " ORDER BY ba.haupt DESC, ba.id");

// One register record, named as the candidates name it; the trade number from its numbers.
const QString RegisterRecordSql = QStringLiteral("SELECT d0101.id, d0101.code, d0101.zusatzbez, ")
    + registerPartyName(QStringLiteral("d0101"))
    + QStringLiteral(
        " bezeichnung, d0101.gueltig_von, d0101.land, d0101.plz, "
        "       concat(d0101.ort, CASE WHEN d0101.ortsteil IS NOT NULL THEN ' / ' || d0101.ortsteil END) ort, "
        "       concat_ws(' ', d0101.strasse, nullif(concat(d0101.hausnr, d0101.hausnr_zusatz), '')) strasse, "
        "       d0101.d0101_id3, d0101.fb d0101_fb, "
        "       (SELECT max(n.nummer) FROM vis_d010102 n WHERE n.d0101_id = d0101.id AND n.a010145_sid = 550001 "
        "           AND n.deleted = 0) gewerbe_nr "
        "  FROM vis_d0101 d0101 WHERE d0101.id = :ID");

// The inner join drops assignments whose catalogue type has another skz than the four listed. The
// catalogue's own deleted flag is not asked here, unlike in BusinessTypesSql, so an active
// assignment still shows after its type has been marked deleted.
const QString RegisterBusinessTypesSql
    = QStringLiteral("SELECT a.bez A010108_bez, d1.angemeldet, d1.abgemeldet, d1.hauptn "
                     "  FROM vis_d010101 d1 JOIN vis_a010108 a ON a.sid = d1.a010108_sid AND a.skz IN (1,2,3,5) "
                     " WHERE d1.d0101_id = :ID AND d1.deleted = 0 AND d1.aktiv = 1 "
                     " ORDER BY d1.hauptn DESC, a.bez");

// The placeholders stand in the order in which LoadPersons() passes its values: first the staged
// establishment, then the register record.
const QString PersonsSql
    = QStringLiteral("select dx.* from table( vorlin.GetD0102Dubl( pBTS_ID => :BTS_ID, pD0101_ID =>  :D0101_ID) ) dx");

const QString StagedDepartmentsSql = QStringLiteral("SELECT * FROM ein_d_fachbereiche WHERE d_bts_id = :ID");

} // namespace

VorlinWizard::VorlinWizard(TovkCustomConnection *Connection)
    : m_connection(Connection)
{
    // The loop runs over the addresses of the members, so that each one receives a data source of
    // its own. The other methods use these pointers without a null test: a new data source member
    // must be added to this list before anything opens or reads it.
    for (auto *source : { &dsBTR, &dsBts, &dsUC, &dsA0101_06, &dsBtrDub, &dsBA, &dsBts1Dub, &dsBtr1dub, &dsD010101,
             &dsPerson, &dsEin_D_Fachbereiche })
        *source = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
}

// Defined in this file, where TovkDatasource is a complete type, as deleting the owned data
// sources requires.
VorlinWizard::~VorlinWizard() = default;

// Values carry no names and are matched to the placeholders by their order in the statement. A
// statement that needs the same ID in several places, such as CandidatesSql with :ID1 to :ID3,
// must get it once for each placeholder.
void VorlinWizard::open(TovkDatasource *Source, const QString &SQL, const QString &Caption, const QStringList &Values)
{
    // A failed read is reported by the request and leaves the data set closed: its page stays disabled.
    data_request(m_connection, Source, SQL, Caption, boundValues(Values), true);
    // Puts the cursor on the first row, since callers read columns straight after the call, for
    // example load() when it takes the trade number from dsBts.
    if (Source->IsActive())
        Source->first();
}

// One statement serves operators and establishments alike; the caller decides by Source which
// panel the record ends up in. An ID that matches nothing leaves the data set open but empty,
// which is why ShowDubletten() tests hasRecord() besides IsActive().
void VorlinWizard::loadRegisterRecord(TovkDatasource *Source, const QString &D0101_ID, const QString &Caption)
{
    open(Source, RegisterRecordSql, Caption, { D0101_ID });
}

// Filled for a register establishment, whether the notice names it or the user chooses it.
// ChooseDuplicate() closes dsD010101 again for an operator and ClearDuplicate() does so when the
// choice is taken back.
void VorlinWizard::loadRegisterBusinessTypes(const QString &D0101_ID)
{
    open(dsD010101.get(), RegisterBusinessTypesSql, QStringLiteral("Betriebsarten der Dubletten"), { D0101_ID });
}

// Not part of load(), but needs it to have run: the first value is the BTS_ID that load()
// remembers.
void VorlinWizard::LoadPersons(const QString &D0101_ID)
{
    open(dsPerson.get(), PersonsSql, QStringLiteral("Personal lesen"), { BTS_ID, D0101_ID });
}

// IsActive() is asked first because the use case read may have failed and left dsUC closed. The
// answer decides whether the user gets to choose among candidates at all: load() empties them and
// pages() disables their page when it is true.
bool VorlinWizard::namesRegisterEstablishment() const
{
    return dsUC->IsActive() && dsUC->hasRecord() && !IsEmptyID(dsUC->asString(QStringLiteral("D0101_ID")));
}

// The order of the steps matters. The use case must be read before the candidates are kept or
// emptied, departments and business types before they are rated against each other, and the named
// register establishment before its departments are locked.
void VorlinWizard::load(const QString &pBTS_ID)
{
    BTS_ID = pBTS_ID;
    open(dsBTR.get(), OperatorSql, QStringLiteral("Lese Betreiberdaten"), { BTS_ID });
    open(dsBts.get(), EstablishmentSql, QStringLiteral("Lese Betriebsdaten"), { BTS_ID });
    open(dsUC.get(), UsecaseSql, QStringLiteral("Lese Usecase"), { BTS_ID });
    // The statement takes the max() of the registrations with code '0113', so an establishment
    // with several such numbers yields one value here.
    sGewerbe_nr = dsBts->asString(QStringLiteral("gewerbe_nr"));
    // Each row arrives with auswahl 0, readonly 0 and a0150_sid -1, that is unselected, unlocked
    // and without a district. Selection, locks and districts are later written into these working
    // columns, so reading the departments again discards them.
    open(dsA0101_06.get(), DepartmentsSql, QStringLiteral("Lese a0101_06"), {});

    // Any spelling of "true" in upper or lower case switches the option on. A missing entry falls
    // back to the empty string and, like a value such as "1", leaves it off.
    const bool ownClientOnly
        = GlobalContext
              ->GetConfig(QStringLiteral("OPTIONS"), QStringLiteral("BetreiberZuordnenNurEigenerMandant"), QString())
              .compare(QLatin1String("TRUE"), Qt::CaseInsensitive)
        == 0;
    // The values follow the placeholders: :OwnOnly, :Mandant, then the staged ID once for each of
    // the three UNION parts. With :OwnOnly 1 and :Mandant 5, an operator of client 7 gets ReadOnly
    // 1; with :OwnOnly 0 it gets 0. The establishment parts deliver a constant 0.
    open(dsBtrDub.get(), CandidatesSql, QStringLiteral("Lese Betreiber/Betriebsstätten-Dubletten"),
        { ownClientOnly ? QStringLiteral("1") : QStringLiteral("0"),
            GlobalContext->GloParam(QStringLiteral("GloMandantSID"), QStringLiteral("-1")), BTS_ID, BTS_ID, BTS_ID });
    // The named establishment takes the place of a chosen duplicate. It is loaded into the same
    // data sets that ChooseDuplicate() fills, so the panels need no case of their own for it.
    if (namesRegisterEstablishment()) {
        dsBtrDub->emptyDataset();
        const QString d0101Id = dsUC->asString(QStringLiteral("D0101_ID"));
        loadRegisterRecord(dsBts1Dub.get(), d0101Id, QStringLiteral("vorhandene BTS lesen"));
        // The operator's ID comes from the establishment record read just before, so these two
        // reads cannot change places.
        loadRegisterRecord(
            dsBtr1dub.get(), dsBts1Dub->asString(QStringLiteral("d0101_id3")), QStringLiteral("vorhandene BTR lesen"));
        loadRegisterBusinessTypes(d0101Id);
    }
    open(dsBA.get(), BusinessTypesSql, QStringLiteral("Lese Betriebsarten"), { BTS_ID });
    // Kept apart from dsA0101_06: the selection and rating below work on dsA0101_06 and dsBA
    // alone.
    open(dsEin_D_Fachbereiche.get(), StagedDepartmentsSql, QStringLiteral("Init DS Fachb"), { BTS_ID });

    // Selection and rating depend on each other, hence two rounds. Take departments A, B, C and
    // one 'TAVEK' type of department B. The first round selects nothing, but collects
    // FB_Mandant_ALL "ABC" and FB_BA_Select "B". The second selects B, so FB_Mandant_Select
    // becomes "B" and the type is rated 1.
    SelectDepartments(QString());
    RateBusinessTypes();
    // The argument is a reference to the member itself, so SelectDepartments() must not change
    // FB_BA_Select while it runs.
    SelectDepartments(FB_BA_Select);
    RateBusinessTypes();
    // Comes last because it adds the establishment's own departments to the selection made above.
    // LockDepartments() collects the letters and rates again by itself, so nothing has to follow.
    if (namesRegisterEstablishment())
        LockDepartments(dsBts1Dub->asString(QStringLiteral("d0101_fb")));
}

// Worked out afresh from the data sets on each call, so the answer follows a changed selection.
// The caller has to ask again after the departments or business types have changed.
WizardPages VorlinWizard::pages() const
{
    WizardPages pages;
    // The menu's filter only narrows the tree: the page stays while it has any candidate.
    bool anyCandidate = false;
    forEachRow(
        dsBtrDub.get(), [&](TovkDatasource *) { anyCandidate = true; }, true);
    pages.enabled[static_cast<size_t>(WizardPage::tsBtrDub)] = anyCandidate && !namesRegisterEstablishment();
    pages.enabled[static_cast<size_t>(WizardPage::tsBA)] = dsBA->recordcount() > 0;
    bool newDepartments = false;
    // One new department is enough. The walk still runs to the end, but isNewDepartment() is no
    // longer asked once the flag is set.
    forEachRow(dsA0101_06.get(), [&](TovkDatasource *Row) { newDepartments = newDepartments || isNewDepartment(Row); });
    pages.newDepartments = newDepartments;
    return pages;
}

WizardPage VorlinWizard::startPage() const
{
    // After load() the first two arguments exclude each other, as the candidates are emptied when
    // the use case names a register establishment.
    return firstPage(dsBtrDub->recordcount() > 0, namesRegisterEstablishment(), dsBA->recordcount() > 0);
}
