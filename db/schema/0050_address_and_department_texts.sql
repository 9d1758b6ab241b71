-- Texts the import's lists show: department letters as short names, address parts as one line.
CREATE SCHEMA IF NOT EXISTS ovkutils;
CREATE SCHEMA IF NOT EXISTS dbo;

-- "ADF" -> "LM, Vet, Fu": the short names of the departments (vis_a0101 SKZ 6) whose letter occurs in the text, in
-- the order of their letters; "%" stands for every department.
CREATE OR REPLACE FUNCTION ovkutils.get_fb2kurzbv(p_fb text) RETURNS varchar
    LANGUAGE sql STABLE
    AS $$
    SELECT string_agg(a.kurzb, ', ' ORDER BY a.fb)
    FROM vis_a0101 a
    WHERE a.skz = 6 AND a.deleted = 0 AND a.fb IS NOT NULL
      AND (p_fb = '%' OR strpos(p_fb, a.fb) > 0)
$$;

-- "Hauptstr. 1a, 12345 Ort / Ortsteil"; missing parts leave no stray separators.
CREATE OR REPLACE FUNCTION dbo.getadresse(p_strasse text, p_hausnr text, p_zusatz text, p_plz text, p_ort text,
                                          p_ortsteil text) RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS $$
    SELECT nullif(concat_ws(', ',
                            nullif(trim(concat_ws(' ', nullif(p_strasse, ''),
                                                  nullif(concat(p_hausnr, p_zusatz), ''))), ''),
                            nullif(trim(concat_ws(' ', nullif(p_plz, ''),
                                                  nullif(concat_ws(' / ', nullif(p_ort, ''), nullif(p_ortsteil, '')),
                                                         ''))), '')), '')
$$;
