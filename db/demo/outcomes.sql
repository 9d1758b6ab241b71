-- What the import made of the staged notices of the trade-register interface: per outcome the number of notices,
-- then a few examples of each. No generated id is shown (they differ from run to run): a register row that an
-- import made is named by the notice it came from.
CREATE TEMP VIEW notice_outcome AS
WITH notice AS (
    SELECT uc.id, uc.d_bts_id, uc.deleted, uc.aend_grund, uc.ins_date, uc.d0101_id, prt.parameter, prt.korrektur_jn,
           prt.d0101_id AS prt_d0101_id, bts.bezeichnung, adr.ort
    FROM ein_d_usecase uc
    JOIN ein_d_protokoll prt ON prt.d_bts_id = uc.d_bts_id
    JOIN ein_d_betriebsstaette bts ON bts.id = uc.d_bts_id
    LEFT JOIN ein_r_bts_adr ra ON ra.d_bts_id = uc.d_bts_id AND ra.typ = 'Standortadresse'
    LEFT JOIN ein_d_postadresse adr ON adr.d_adr_id = ra.d_adr_id
    WHERE prt.quelle = 'VORLIN' AND uc.usecase NOT IN (vorlin.const_dubl_btr(), vorlin.const_dubl_bts())
),
-- A register row as a reader finds it: its name, and its id when it did not come from an import.
register_row AS (
    SELECT d.id,
           coalesce(d.bezeichnung, concat_ws(' ', d.vorname, d.name))
               || CASE WHEN d.imp_source = 'VORLIN' THEN ' (neu aus ' || d.imp_id || ')' ELSE ' (' || d.id || ')' END
               AS text,
           d.imp_source = 'VORLIN' AS imported, d.imp_id, d.d0101_id3
    FROM vis_d0101 d
),
-- The first candidate the duplicate search wrote for the notice, establishments before operators.
candidate AS (
    SELECT DISTINCT ON (c.d_bts_id) c.d_bts_id, c.usecase, c.d0101_id
    FROM ein_d_usecase c
    WHERE c.usecase IN (vorlin.const_dubl_btr(), vorlin.const_dubl_bts()) AND c.deleted = -1
    ORDER BY c.d_bts_id, c.usecase DESC, c.d0101_id
)
SELECT n.id AS uc_id, n.ins_date,
       CASE
           WHEN n.deleted = -2 THEN '8 abgelehnt'
           WHEN n.deleted = -1 AND bts.imported AND bts.imp_id = n.d_bts_id AND btr.imported
                AND btr.imp_id = n.d_bts_id THEN '1 bestätigt: neue Betriebsstätte, neuer Betreiber'
           WHEN n.deleted = -1 AND bts.imported AND bts.imp_id = n.d_bts_id
               THEN '2 bestätigt: neue Betriebsstätte eines vorhandenen Betreibers'
           WHEN n.deleted = -1 AND bts.id IS NULL THEN '3 bestätigt ohne Eintrag ins Register'
           WHEN n.deleted = -1 THEN '3 bestätigt: vorhandene Betriebsstätte'
           WHEN n.aend_grund LIKE '03%' THEN '6 offen: Abmeldung'
           WHEN n.korrektur_jn = 1 THEN '6 offen: Korrekturmeldung'
           WHEN n.prt_d0101_id <> '-1' THEN '6 offen: Betriebsstätte bereits im Programm vorhanden'
           WHEN n.parameter LIKE '%VORLIN_GBI=1%' THEN '6 offen: ältere unbestätigte Meldungen vorhanden'
           WHEN n.parameter LIKE '%VORLIN_DUBLETTE=1%' AND c.usecase = vorlin.const_dubl_bts()
               THEN '4 offen: Dublette einer vorhandenen Betriebsstätte'
           WHEN n.parameter LIKE '%VORLIN_DUBLETTE=1%' THEN '5 offen: Dublette eines vorhandenen Betreibers'
           WHEN n.parameter LIKE '%VORLIN_GEWERBENR2=1%' THEN '6 offen: Gewerbenummer mehrfach vorhanden'
           ELSE '7 offen: nicht geprüft (nicht bearbeitet oder Fehler)'
       END AS outcome,
       n.id || ' ' || concat_ws(', ', n.bezeichnung, n.ort)
           || coalesce(' -> ' || CASE WHEN n.deleted = -1 AND bts.imp_id = n.d_bts_id THEN 'Betreiber ' || btr.text
                                      WHEN n.deleted = -1 THEN bts.text
                                      ELSE cand.text END, '') AS example
FROM notice n
LEFT JOIN register_row bts ON bts.id = n.d0101_id
LEFT JOIN register_row btr ON btr.id = bts.d0101_id3
LEFT JOIN candidate c ON c.d_bts_id = n.d_bts_id
LEFT JOIN register_row cand ON cand.id = c.d0101_id;

SELECT substr(outcome, 3) AS "Ergebnis", count(*) AS "Meldungen"
FROM notice_outcome
GROUP BY outcome
ORDER BY outcome;

SELECT substr(outcome, 3) AS "Ergebnis", example AS "Beispiel: Meldung, Betriebsstätte -> im Register"
FROM (SELECT o.*, row_number() OVER (PARTITION BY o.outcome ORDER BY o.ins_date, o.uc_id) AS nr
      FROM notice_outcome o) e
WHERE nr <= 3
ORDER BY outcome, nr;
