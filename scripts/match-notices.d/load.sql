-- The CSV rows into the register and the staging tables, as the import finds them. Runs in one transaction.

-- A notice's business type is a catalogue code (one word that fits the catalogue's code) or a notified activity
-- text, which is data of the notice and stays one.
CREATE TEMP TABLE notice_codes ON COMMIT DROP AS
SELECT n.line, n.betriebsart AS code
FROM csv_notices n
WHERE n.betriebsart !~ '\s' AND char_length(n.betriebsart) <= 30;

-- Catalogue entries for the business-type codes and legal forms the files use; a later file adds the codes it brings
-- anew.
INSERT INTO vis_a010108 (sid, skz, code, bez, fb)
SELECT greatest(900000, (SELECT max(sid) FROM vis_a010108)) + row_number() OVER (ORDER BY c.code), 1, c.code,
       'Betriebsart ' || c.code, '%'
FROM (SELECT betriebsart AS code FROM csv_register UNION SELECT code FROM notice_codes) c
WHERE c.code IS NOT NULL AND NOT EXISTS (SELECT 1 FROM vis_a010108 x WHERE x.code = c.code);

-- Legal forms likewise: a written-out form longer than a code is the operator's text, not a catalogue entry.
INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb)
SELECT greatest(800000, (SELECT max(sid) FROM vis_a0101)) + row_number() OVER (ORDER BY c.code), 3, c.code, c.code,
       c.code
FROM (SELECT btr_rechtsform AS code FROM csv_register UNION SELECT btr_rechtsform FROM csv_notices) c
WHERE c.code IS NOT NULL AND char_length(c.code) <= 30
  AND NOT EXISTS (SELECT 1 FROM vis_a0101 x WHERE x.skz = 3 AND x.code = c.code);

-- The register: operators (first row of each), establishments and their business types. Loaded once: when one of
-- its establishments is there already, the register stays as it is, with whatever was changed in it since.
CREATE TEMP TABLE register_rows ON COMMIT DROP AS
SELECT r.* FROM csv_register r
WHERE NOT EXISTS (SELECT 1 FROM vis_d0101 d JOIN csv_register x ON x.d0101_id = d.id);

INSERT INTO vis_d0101 (id, skz, bez_art, bezeichnung, vorname, name, geburtsdatum, a0101_03_sid, strasse, hausnr,
                       plz, ort)
SELECT DISTINCT ON (r.btr_id) r.btr_id, 3, r.btr_bez_art, r.btr_bezeichnung, r.btr_vorname, r.btr_name,
       to_date(r.btr_geburtsdatum, 'dd.mm.yyyy'), coalesce(lf.sid, -1), r.btr_strasse, r.btr_hausnr, r.btr_plz,
       r.btr_ort
FROM register_rows r
LEFT JOIN vis_a0101 lf ON lf.skz = 3 AND lf.code = r.btr_rechtsform
WHERE r.btr_id IS NOT NULL
ORDER BY r.btr_id, r.line;

INSERT INTO vis_d0101 (id, code, skz, bezeichnung, zusatzbez, strasse, hausnr, hausnr_zusatz, plz, ort, ortsteil,
                       d0101_id3, gueltig_von, gueltig_bis)
SELECT r.d0101_id, r.code, 1, r.bts_bezeichnung, r.bts_zusatzbez, r.strasse, r.hausnr, r.hausnr_zusatz, r.plz, r.ort,
       r.ortsteil, r.btr_id, to_date(r.angemeldet, 'dd.mm.yyyy'), to_date(r.abgemeldet, 'dd.mm.yyyy')
FROM register_rows r
ORDER BY r.line;

INSERT INTO vis_d010101 (d0101_id, a010108_sid, angemeldet, abgemeldet, hauptn, aktiv)
SELECT r.d0101_id, cat.sid, to_date(r.angemeldet, 'dd.mm.yyyy'), to_date(r.abgemeldet, 'dd.mm.yyyy'), 1,
       CASE WHEN r.abgemeldet IS NULL THEN 1 ELSE 0 END
FROM register_rows r
JOIN vis_a010108 cat ON cat.code = r.betriebsart;

-- The notices. A notice staged before (the same d_bts_id or use case id) is staged afresh: its earlier rows go
-- first, with what an import run wrote into the staging tables for it (checks' flags, duplicate candidates,
-- departments).
CREATE TEMP TABLE restaged ON COMMIT DROP AS
SELECT n.d_bts_id FROM csv_notices n
UNION
SELECT uc.d_bts_id FROM ein_d_usecase uc JOIN csv_notices n ON n.uc_id = uc.id;
CREATE TEMP TABLE restaged_addresses ON COMMIT DROP AS
SELECT a.d_adr_id FROM ein_r_bts_adr a JOIN restaged r USING (d_bts_id)
UNION
SELECT a.d_adr_id FROM ein_r_fkt_adr a JOIN ein_d_funktion f ON f.id = a.d_fkt_id JOIN restaged r USING (d_bts_id);
DELETE FROM ein_d_postadresse WHERE d_adr_id IN (SELECT d_adr_id FROM restaged_addresses);
DELETE FROM ein_d_adresse WHERE id IN (SELECT d_adr_id FROM restaged_addresses);
DELETE FROM ein_r_fkt_adr WHERE d_fkt_id IN (SELECT f.id FROM ein_d_funktion f JOIN restaged r USING (d_bts_id));
DELETE FROM ein_d_person WHERE id IN (SELECT f.d_pers_id FROM ein_d_funktion f JOIN restaged r USING (d_bts_id));
DELETE FROM ein_d_funktion WHERE d_bts_id IN (SELECT d_bts_id FROM restaged);
DELETE FROM ein_r_bts_adr WHERE d_bts_id IN (SELECT d_bts_id FROM restaged);
DELETE FROM ein_d_betriebsart WHERE d_bts_id IN (SELECT d_bts_id FROM restaged);
DELETE FROM ein_d_fachbereiche WHERE d_bts_id IN (SELECT d_bts_id FROM restaged);
DELETE FROM ein_d_usecase WHERE d_bts_id IN (SELECT d_bts_id FROM restaged);
DELETE FROM ein_d_protokoll WHERE d_bts_id IN (SELECT d_bts_id FROM restaged);
DELETE FROM ein_d_betriebsstaette WHERE id IN (SELECT d_bts_id FROM restaged);

-- Each notice: establishment with its site address, protocol row, use case, business type, and the operator with
-- its postal address. The use cases' ins_date follows the file order, one second apart, so that the import (which
-- works in that order) takes them in the order of the file.
INSERT INTO ein_d_betriebsstaette (id, bezeichnung, zusatzbez, gueltig_von, gueltig_bis)
SELECT n.d_bts_id, n.bts_bezeichnung, n.bts_zusatzbez, to_date(n.gueltig_von, 'dd.mm.yyyy'),
       to_date(n.gueltig_bis, 'dd.mm.yyyy')
FROM csv_notices n;

INSERT INTO ein_d_adresse (id, typ) SELECT 'S' || n.d_bts_id, 'Standortadresse' FROM csv_notices n;
INSERT INTO ein_d_postadresse (d_adr_id, strasse, hausnr, plz, ort, ortsteil)
SELECT 'S' || n.d_bts_id, n.strasse, n.hausnr, n.plz, n.ort, n.ortsteil FROM csv_notices n;
INSERT INTO ein_r_bts_adr (d_bts_id, d_adr_id, typ)
SELECT n.d_bts_id, 'S' || n.d_bts_id, 'Standortadresse' FROM csv_notices n;

INSERT INTO ein_d_protokoll (d_bts_id, quelle, quelle_datum, meldeart, gewerbe_betrieb_id)
SELECT n.d_bts_id, n.quelle, to_date(n.quelle_datum, 'dd.mm.yyyy'), n.meldeart, n.d_bts_id FROM csv_notices n;

INSERT INTO ein_d_usecase (id, d_bts_id, usecase, aend_grund, ins_date)
SELECT n.uc_id, n.d_bts_id, n.usecase, n.aend_grund,
       localtimestamp(0) - (max(n.line) OVER () - n.line) * interval '1 second'
FROM csv_notices n;

-- A business type without a catalogue code keeps the notified text (bez holds 400 characters, lbez 2,000: as much
-- of it as fits; cut-values.sql names what was cut).
INSERT INTO ein_d_betriebsart (d_bts_id, art, code, bez, lbez, scope, haupt, gueltig_von)
SELECT n.d_bts_id, CASE WHEN cat.sid IS NOT NULL THEN 'TAVEK' WHEN n.scope IS NOT NULL THEN 'WZG012008' END,
       cat.code, CASE WHEN cat.sid IS NULL THEN left(n.betriebsart, 400) END,
       CASE WHEN cat.sid IS NULL AND char_length(n.betriebsart) > 400 THEN left(n.betriebsart, 2000) END, n.scope, 1,
       to_date(n.gueltig_von, 'dd.mm.yyyy')
FROM csv_notices n
LEFT JOIN notice_codes c ON c.line = n.line
LEFT JOIN vis_a010108 cat ON cat.code = c.code
WHERE n.betriebsart IS NOT NULL OR n.scope IS NOT NULL;

-- The notified legal form as far as the column holds it; one that was cut matches no catalogue code, so the
-- import flags it as differing from a register operator's.
INSERT INTO ein_d_person (id, bez_art, bezeichnung, vorname, name, geburtsdatum, rechtsform)
SELECT 'P' || n.d_bts_id, n.btr_bez_art, n.btr_bezeichnung, n.btr_vorname, n.btr_name,
       to_date(n.btr_geburtsdatum, 'dd.mm.yyyy'), left(n.btr_rechtsform, 30)
FROM csv_notices n;
INSERT INTO ein_d_funktion (id, d_bts_id, d_pers_id, typ)
SELECT 'F' || n.d_bts_id, n.d_bts_id, 'P' || n.d_bts_id, vorlin.const_betreiber() FROM csv_notices n;
INSERT INTO ein_d_adresse (id, typ) SELECT 'B' || n.d_bts_id, 'Postadresse' FROM csv_notices n;
INSERT INTO ein_d_postadresse (d_adr_id, strasse, hausnr, plz, ort)
SELECT 'B' || n.d_bts_id, n.btr_strasse, n.btr_hausnr, n.btr_plz, n.btr_ort FROM csv_notices n;
INSERT INTO ein_r_fkt_adr (d_fkt_id, d_adr_id, typ)
SELECT 'F' || n.d_bts_id, 'B' || n.d_bts_id, 'Postadresse' FROM csv_notices n;

ANALYZE;
