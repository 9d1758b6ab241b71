-- The two CSV files as they come, one text column per CSV column; line keeps the file order. A staging run that
-- stopped half-way may have left them behind.
DROP TABLE IF EXISTS csv_register, csv_notices;
CREATE TABLE csv_register (
    line bigserial, d0101_id text, code text, bts_bezeichnung text, bts_zusatzbez text, strasse text, hausnr text,
    hausnr_zusatz text, plz text, ort text, ortsteil text, betriebsart text, angemeldet text, abgemeldet text,
    btr_id text, btr_bez_art text, btr_bezeichnung text, btr_vorname text, btr_name text, btr_geburtsdatum text,
    btr_rechtsform text, btr_strasse text, btr_hausnr text, btr_plz text, btr_ort text);
CREATE TABLE csv_notices (
    line bigserial, uc_id text, d_bts_id text, usecase text, meldeart text, aend_grund text, quelle text,
    quelle_datum text, bts_bezeichnung text, bts_zusatzbez text, strasse text, hausnr text, plz text, ort text,
    ortsteil text, betriebsart text, scope text, gueltig_von text, gueltig_bis text, btr_bez_art text,
    btr_bezeichnung text, btr_vorname text, btr_name text, btr_geburtsdatum text, btr_rechtsform text,
    btr_strasse text, btr_hausnr text, btr_plz text, btr_ort text);
