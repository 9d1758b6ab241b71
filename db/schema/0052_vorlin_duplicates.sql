-- Duplicate search of the import: a staged establishment and its operator against the register, by similar names
-- and addresses. Texts are compared as keys that make written-out umlauts, "Str."/"Straße", spelled-out legal forms,
-- trade words of one trade ("Metzgerei"/"Fleischerei"), an owner's addition ("Inh. ...") and the order of name parts
-- alike; what remains (typos, a changed house number) the trigram similarity weighs.

-- Lower case, umlauts and ß written out, accents dropped, "&" as "und", every run of other characters one blank.
-- An umlaut or accent written as its letter and a combining mark ("u" U+0308) is first joined into one character:
-- else the mark, no letter, split the word in two.
CREATE OR REPLACE FUNCTION vorlin.norm_text(p text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT nullif(trim(regexp_replace(
        translate(replace(replace(replace(replace(replace(lower(normalize(p, NFC)), 'ä', 'ae'), 'ö', 'oe'),
                                          'ü', 'ue'),
                                  'ß', 'ss'),
                          '&', ' und '),
                  'áàâãåéèêëíìîïóòôõúùûçñ', 'aaaaaeeeeiiiiooooouuucn'),
        '[^a-z0-9]+', ' ', 'g')), '')
$$;

-- Two words of one length that are the same but for two neighbouring letters swapped.
CREATE OR REPLACE FUNCTION vorlin.swapped_letters(p_a text, p_b text) RETURNS boolean
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT EXISTS (SELECT 1 FROM generate_series(1, length(p_a) - 1) i
                   WHERE overlay(p_a PLACING substr(p_a, i + 1, 1) || substr(p_a, i, 1) FROM i FOR 2) = p_b)
$$;

-- near_word for words of any length: what lies between the longest common beginning and end is at most one letter
-- on each side, or two neighbours swapped.
CREATE OR REPLACE FUNCTION vorlin.near_long_word(p_a text, p_b text) RETURNS boolean
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $body$
DECLARE
    v_la    integer := length(p_a);
    v_lb    integer := length(p_b);
    v_front integer := 0;
    v_back  integer := 0;
    v_a     text;
    v_b     text;
BEGIN
    IF abs(v_la - v_lb) > 1 THEN
        RETURN false;
    END IF;
    WHILE v_front < least(v_la, v_lb) AND substr(p_a, v_front + 1, 1) = substr(p_b, v_front + 1, 1) LOOP
        v_front := v_front + 1;
    END LOOP;
    WHILE v_back < least(v_la, v_lb) - v_front AND substr(p_a, v_la - v_back, 1) = substr(p_b, v_lb - v_back, 1) LOOP
        v_back := v_back + 1;
    END LOOP;
    v_a := substr(p_a, v_front + 1, v_la - v_front - v_back);
    v_b := substr(p_b, v_front + 1, v_lb - v_front - v_back);
    RETURN (length(v_a) <= 1 AND length(v_b) <= 1) OR (length(v_a) = 2 AND v_a = reverse(v_b));
END
$body$;

-- Two words that differ by at most one typo: a letter missing, added or replaced, or two neighbours swapped. One
-- expression, so that a query takes it in without a call. levenshtein takes at most 255 characters: longer words
-- (a name's key can be longer) go to near_long_word, and levenshtein never sees more, even where a constant
-- argument makes the planner compute a branch that is not taken.
CREATE OR REPLACE FUNCTION vorlin.near_word(p_a text, p_b text) RETURNS boolean
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN greatest(length(p_a), length(p_b)) > 255 THEN vorlin.near_long_word(p_a, p_b)
                ELSE public.levenshtein_less_equal(left(p_a, 255), left(p_b, 255), 2) <= 1
                     OR (length(p_a) = length(p_b)
                         AND public.levenshtein_less_equal(left(p_a, 255), left(p_b, 255), 2) = 2
                         AND vorlin.swapped_letters(p_a, p_b)) END
$$;

-- A text of norm_text with every trade word as the first word of its group of words for one trade, also when
-- misspelt (words of six letters and more); the other words as they are, in their order. One query for all words
-- of a name. The key functions are PL/pgSQL: they keep their plans for the session, and the search computes keys
-- for every notice.
CREATE OR REPLACE FUNCTION vorlin.trade_words(p text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $body$
BEGIN
    RETURN (
        WITH trade (word, canonical) AS (
            VALUES ('metzgerei', 'metzgerei'), ('fleischerei', 'metzgerei'), ('schlachterei', 'metzgerei'),
                   ('gaststaette', 'gaststaette'), ('restaurant', 'gaststaette'), ('lokal', 'gaststaette'),
                   ('gasthaus', 'gaststaette'), ('gasthof', 'gaststaette'), ('wirtshaus', 'gaststaette'),
                   ('baeckerei', 'baeckerei'), ('backstube', 'baeckerei'), ('cafe', 'cafe'), ('kaffeehaus', 'cafe'),
                   ('imbiss', 'imbiss'), ('imbissstube', 'imbiss'), ('getraenkehandel', 'getraenkehandel'),
                   ('getraenkemarkt', 'getraenkehandel'), ('eiscafe', 'eiscafe'), ('eisdiele', 'eiscafe'),
                   ('weinhandlung', 'weinhandlung'), ('weinhandel', 'weinhandlung'), ('kiosk', 'kiosk'),
                   ('trinkhalle', 'kiosk'), ('konditorei', 'konditorei'), ('pizzeria', 'pizzeria'),
                   ('feinkost', 'feinkost'), ('gemuese', 'gemuese'), ('hofladen', 'hofladen'),
                   ('backwaren', 'backwaren'), ('getraenke', 'getraenke'), ('lebensmittel', 'lebensmittel'),
                   ('gastronomie', 'gastronomie'), ('catering', 'catering'), ('frischemarkt', 'frischemarkt'))
        SELECT string_agg(coalesce(t.canonical, w.word), ' ' ORDER BY w.nr)
        FROM regexp_split_to_table(p, ' ') WITH ORDINALITY AS w (word, nr)
        LEFT JOIN LATERAL (
            SELECT x.canonical
            FROM trade x
            WHERE x.word = w.word
               OR (length(w.word) >= 6 AND length(x.word) >= 6 AND abs(length(w.word) - length(x.word)) <= 1
                   AND vorlin.near_word(w.word, x.word))
            ORDER BY x.word <> w.word, x.word
            LIMIT 1) t ON true
        WHERE w.word <> '');
END
$body$;

-- A word (of norm_text) that only names a trade, a legal form or joins words.
CREATE OR REPLACE FUNCTION vorlin.generic_word(p text) RETURNS boolean
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT p = ANY (ARRAY[
        'und', 'u', 'am', 'an', 'im', 'in', 'zum', 'zur', 'der', 'die', 'das', 'des', 'von', 'co',
        'gmbh', 'kg', 'ohg', 'ag', 'ek', 'gbr', 'ug', 'mbh', 'kgaa', 'eg', 'ev', 'partg', 'inh', 'inhaber',
        'baeckerei', 'backwaren', 'konditorei', 'metzgerei', 'gaststaette', 'cafe', 'eiscafe', 'imbiss', 'pizzeria',
        'bistro', 'kiosk', 'getraenkehandel', 'getraenke', 'feinkost', 'obst', 'gemuese', 'hofladen', 'weinhandlung',
        'handel', 'lebensmittel', 'gastronomie', 'catering', 'markt', 'frischemarkt', 'service', 'betriebs',
        'filiale', 'verkaufsstelle'])
$$;

-- A name key without the words that only name a trade or a legal form: they say little about which business it
-- is ("Obst und Gemüse Huber" and "Obst und Gemüse Strauß" share most of their letters); NULL when nothing is left.
CREATE OR REPLACE FUNCTION vorlin.core_key(p_name_key text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $body$
BEGIN
    RETURN (
        SELECT string_agg(w, ' ' ORDER BY w)
        FROM regexp_split_to_table(p_name_key, ' ') AS w
        WHERE w <> '' AND NOT vorlin.generic_word(w));
END
$body$;

-- A name without the owner's addition ("Bäckerei Kraus Inh. Günter Kraus") or a branch's ("Bäckerei Kraus Filiale
-- Hauptstraße"), when the name says something without it; trade_words' form in and out.
CREATE OR REPLACE FUNCTION vorlin.without_addition(p text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $body$
BEGIN
    RETURN (
        SELECT CASE WHEN vorlin.core_key(v.rest) IS NOT NULL THEN v.rest ELSE p END
        FROM (SELECT trim(regexp_replace(' ' || p || ' ', ' (inh|inhaber|inhaberin|filiale) .*$', ' ')) AS rest) v);
END
$body$;
DROP FUNCTION IF EXISTS vorlin.without_owner(text);

-- Written-out legal forms (norm_text) and their short forms; longer forms first where one begins another.
CREATE OR REPLACE FUNCTION vorlin.legal_short_forms(p text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $body$
DECLARE
    v_form text[];
    v      text := p;
BEGIN
    FOREACH v_form SLICE 1 IN ARRAY ARRAY[
        [' gesellschaft mit beschraenkter haftung ', ' gmbh '], [' (gesellschaft mbh|ges mbh|g m b h) ', ' gmbh '],
        [' (unternehmergesellschaft haftungsbeschraenkt|unternehmergesellschaft|ug haftungsbeschraenkt) ', ' ug '],
        [' (gesellschaft buergerlichen rechts|bgb gesellschaft|g b r) ', ' gbr '],
        [' kommanditgesellschaft auf aktien ', ' kgaa '], [' kommanditgesellschaft ', ' kg '],
        [' (offene handelsgesellschaft|o h g) ', ' ohg '], [' aktiengesellschaft ', ' ag '],
        [' (compagnie|cie) ', ' co '], [' (eingetragene genossenschaft|e g) ', ' eg '],
        [' (eingetragener verein|e v) ', ' ev '], [' partnerschaftsgesellschaft ', ' partg '],
        [' (e k|e kfm|e kfr|eingetragener kaufmann|eingetragene kauffrau) ', ' ek ']]
    LOOP
        v := regexp_replace(v, v_form[1], v_form[2], 'g');
    END LOOP;
    RETURN v;
END
$body$;

-- A name's words in sorted order, legal forms in their short form ("Gesellschaft mbH" and "GmbH" alike), trade
-- words as trade_words gives them, the owner's or branch's addition left out.
CREATE OR REPLACE FUNCTION vorlin.name_key(p text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $body$
BEGIN
    RETURN (
        SELECT string_agg(w, ' ' ORDER BY w)
        FROM regexp_split_to_table(
            vorlin.legal_short_forms(' ' || vorlin.without_addition(vorlin.trade_words(vorlin.norm_text(p))) || ' '),
            ' ') AS w
        WHERE w <> '');
END
$body$;

-- A party's name: a natural person's first and last name, else the company name.
CREATE OR REPLACE FUNCTION vorlin.party_key(p_bez_art text, p_bezeichnung text, p_vorname text, p_name text)
    RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT vorlin.name_key(CASE WHEN p_bez_art = 'N' AND coalesce(p_name, p_vorname) IS NOT NULL
                                THEN concat_ws(' ', p_vorname, p_name)
                                ELSE coalesce(p_bezeichnung, concat_ws(' ', p_vorname, p_name)) END)
$$;

-- A street without blanks, "straße", "strasse" and "str." all as "str".
CREATE OR REPLACE FUNCTION vorlin.street_key(p text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT nullif(replace(regexp_replace(vorlin.norm_text(p), '(strasse|str)\M', 'str', 'g'), ' ', ''), '')
$$;

-- A house number with its suffix: "12 a", "12a" and "12A" alike.
CREATE OR REPLACE FUNCTION vorlin.number_key(p_hausnr text, p_zusatz text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT nullif(regexp_replace(lower(concat(p_hausnr, p_zusatz)), '[^0-9a-z]', '', 'g'), '')
$$;


-- The register's keys, kept with each row: the search compares every notice with many rows. A trigger keeps them
-- rather than generated columns: the table's trigger for empty texts (a BEFORE ROW trigger) makes the server compute
-- every generated column again on each update, also of the code or the deletion mark alone, and the keys are the
-- dearest part of a write. Registers built with generated keys get plain columns with the same values.
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS match_name text;
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS match_core text;
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS match_street text;
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS match_nr text;
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS match_ort text;
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS match_ortsteil text;
ALTER TABLE vis_d0101 ALTER COLUMN match_name DROP EXPRESSION IF EXISTS,
                      ALTER COLUMN match_core DROP EXPRESSION IF EXISTS,
                      ALTER COLUMN match_street DROP EXPRESSION IF EXISTS,
                      ALTER COLUMN match_nr DROP EXPRESSION IF EXISTS,
                      ALTER COLUMN match_ort DROP EXPRESSION IF EXISTS,
                      ALTER COLUMN match_ortsteil DROP EXPRESSION IF EXISTS;
CREATE INDEX IF NOT EXISTS vis_d0101_match_name ON vis_d0101 USING gin (match_name public.gin_trgm_ops);
CREATE INDEX IF NOT EXISTS vis_d0101_match_ortsteil ON vis_d0101 (match_ortsteil);

-- The row with every key made from its own columns.
CREATE OR REPLACE FUNCTION vorlin.d0101_with_keys(p vis_d0101) RETURNS vis_d0101
    LANGUAGE plpgsql IMMUTABLE AS $body$
BEGIN
    p.match_name := vorlin.party_key(p.bez_art, p.bezeichnung, p.vorname, p.name);
    p.match_core := vorlin.core_key(p.match_name);
    p.match_street := vorlin.street_key(p.strasse);
    p.match_nr := vorlin.number_key(p.hausnr, p.hausnr_zusatz);
    p.match_ort := vorlin.norm_text(p.ort);
    p.match_ortsteil := vorlin.norm_text(p.ortsteil);
    RETURN p;
END
$body$;

-- A key written directly is replaced, as a generated one could not be written.
CREATE OR REPLACE FUNCTION vorlin.d0101_match_keys() RETURNS trigger
    LANGUAGE plpgsql AS $body$
BEGIN
    RETURN vorlin.d0101_with_keys(NEW);
END
$body$;
-- Fires after vis_d0101_empty_null (triggers fire in the order of their names), so that an empty text counts as
-- NULL; on an update only when it sets a column that a key is made of, or a key.
CREATE OR REPLACE TRIGGER vis_d0101_match_keys
    BEFORE INSERT OR UPDATE OF bez_art, bezeichnung, vorname, name, strasse, hausnr, hausnr_zusatz, ort, ortsteil,
                               match_name, match_core, match_street, match_nr, match_ort, match_ortsteil
    ON vis_d0101 FOR EACH ROW EXECUTE FUNCTION vorlin.d0101_match_keys();
-- Keys kept from an older form of the key functions, or not yet computed, are made anew: the row differs from
-- itself with its keys made again only in them.
UPDATE vis_d0101 d SET match_name = NULL WHERE d IS DISTINCT FROM vorlin.d0101_with_keys(d);

-- The staged establishment with its site address.
CREATE OR REPLACE VIEW vorlin.notice_site AS
SELECT bts.id AS d_bts_id, bts.bezeichnung, bts.zusatzbez, bts.zb, bts.gueltig_von, bts.gueltig_bis, bts.ref_id,
       adr.strasse, adr.hausnr, adr.hausnr_zusatz, adr.plz, adr.ort, adr.ortsteil, adr.iso_nr
FROM ein_d_betriebsstaette bts
LEFT JOIN LATERAL (
    SELECT pa.*
    FROM ein_r_bts_adr r
    JOIN ein_d_postadresse pa ON pa.d_adr_id = r.d_adr_id
    WHERE r.d_bts_id = bts.id AND r.typ = 'Standortadresse'
    ORDER BY r.id
    LIMIT 1) adr ON true;

-- The staged persons of a notice by function (typ) with their postal address.
CREATE OR REPLACE VIEW vorlin.notice_party AS
SELECT fkt.d_bts_id, fkt.id AS fkt_id, fkt.typ, prs.id AS pers_id, prs.bez_art, prs.bezeichnung, prs.vorname,
       prs.name, prs.geburtsdatum, prs.rechtsform, prs.a0101_03_sid, prs.ref_id,
       adr.strasse, adr.hausnr, adr.hausnr_zusatz, adr.plz, adr.ort, adr.ortsteil, adr.iso_nr
FROM ein_d_funktion fkt
JOIN ein_d_person prs ON prs.id = fkt.d_pers_id
LEFT JOIN LATERAL (
    SELECT pa.*
    FROM ein_r_fkt_adr r
    JOIN ein_d_postadresse pa ON pa.d_adr_id = r.d_adr_id
    WHERE r.d_fkt_id = fkt.id AND r.typ = 'Postadresse'
    ORDER BY r.id
    LIMIT 1) adr ON true;

-- The keys a notice is searched by.
DO $types$
BEGIN
    IF to_regtype('vorlin.search_keys') IS NULL THEN
        CREATE TYPE vorlin.search_keys AS (name_key text, core_key text, street text, nr text, plz text, ort text,
                                           geburtsdatum timestamp(0), bez_art varchar(1));
    END IF;
END
$types$;

-- The towns a notice's town (norm_text) may stand for besides itself: the town of a district of that name
-- ("Garstedt" for Norderstedt) and the town before a district ("Lübeck-St. Jürgen", "Fehmarn OT Burg").
CREATE OR REPLACE FUNCTION vorlin.related_towns(p_ort text) RETURNS text[]
    LANGUAGE sql STABLE AS $$
    SELECT coalesce(array_agg(DISTINCT t.town), '{}')
    FROM (SELECT x.match_ort AS town FROM vis_d0101 x WHERE x.match_ortsteil = p_ort AND x.match_ort IS NOT NULL
          UNION ALL
          SELECT array_to_string((string_to_array(p_ort, ' '))[1:k], ' ')
          FROM generate_series(1, coalesce(array_length(string_to_array(p_ort, ' '), 1), 0) - 1) k) t
$$;

-- Register rows of one kind (SKZ) near a notice, rated: the similarity of name and street; how well the
-- distinctive words of the names meet (1 when either name has none or they differ by one typo); whether the place
-- (postcode, town, or a town the notice's town stands for within the same postal region), house number (0.5: the same
-- number, another suffix or range), birth date (1 equal, -1 different, 0 unknown) and the kind of party (natural
-- person or company: 1 same, -1 different, 0 unknown) agree.
CREATE OR REPLACE FUNCTION vorlin.rate(p_skz integer, p_keys vorlin.search_keys)
    RETURNS TABLE (id varchar, s_name real, s_core real, s_street real, same_place integer, same_nr real,
                   same_birth integer, same_kind integer)
    LANGUAGE sql STABLE AS $$
    WITH towns AS MATERIALIZED (SELECT vorlin.related_towns(p_keys.ort) AS related)
    SELECT d.id,
           public.similarity(d.match_name, p_keys.name_key),
           CASE WHEN d.match_core IS NULL OR p_keys.core_key IS NULL THEN 1
                WHEN vorlin.near_word(d.match_core, p_keys.core_key) THEN 1
                ELSE greatest(public.word_similarity(d.match_core, p_keys.core_key),
                              public.word_similarity(p_keys.core_key, d.match_core)) END,
           coalesce(public.similarity(d.match_street, p_keys.street), 0),
           CASE WHEN d.plz = p_keys.plz OR d.match_ort = p_keys.ort THEN 1
                WHEN left(d.plz, 2) = left(p_keys.plz, 2) AND d.match_ort = ANY (towns.related) THEN 1
                ELSE 0 END,
           CASE WHEN d.match_nr = p_keys.nr THEN 1
                WHEN substring(d.match_nr FROM '^[0-9]+') = substring(p_keys.nr FROM '^[0-9]+') THEN 0.5
                ELSE 0 END,
           CASE WHEN d.geburtsdatum IS NULL OR p_keys.geburtsdatum IS NULL THEN 0
                WHEN CAST(d.geburtsdatum AS date) = CAST(p_keys.geburtsdatum AS date) THEN 1
                ELSE -1 END,
           CASE WHEN d.bez_art IS NULL OR p_keys.bez_art IS NULL THEN 0
                WHEN (d.bez_art = 'N') = (p_keys.bez_art = 'N') THEN 1
                ELSE -1 END
    FROM vis_d0101 d, towns
    WHERE d.id IN (SELECT x.id FROM vis_d0101 x WHERE x.skz = p_skz AND x.deleted = 0 AND x.plz = p_keys.plz
                   UNION
                   SELECT x.id FROM vis_d0101 x
                   WHERE x.skz = p_skz AND x.deleted = 0 AND x.match_name OPERATOR(public.%) p_keys.name_key)
$$;

-- Register establishments that may be the staged one, best first. The name carries most weight; street and house
-- number decide between branches of one name and between businesses at one address. The place must agree: a
-- chain's branch in another town is another establishment. A misspelt street still counts when name and house
-- number agree; another street of the town (the business moved) when the name agrees and the register
-- establishment's operator is a candidate for the notice's operator. A chain opens branches of one name: when its
-- operator has another establishment of the name, a registration is a new branch, and only a change notice
-- (aend_grund "02") is a branch that moved. The staging names the establishment in bezeichnung or in zusatzbez.
CREATE OR REPLACE FUNCTION vorlin.bts_candidates(p_d_bts_id varchar)
    RETURNS TABLE (d0101_id varchar, score numeric)
    LANGUAGE plpgsql STABLE AS $body$
DECLARE
    v_keys   vorlin.search_keys;
    v_change boolean;
BEGIN
    SELECT vorlin.party_key(NULL, coalesce(nullif(trim(s.bezeichnung), ''), s.zusatzbez), NULL, NULL), NULL,
           vorlin.street_key(s.strasse), vorlin.number_key(s.hausnr, s.hausnr_zusatz), s.plz, vorlin.norm_text(s.ort),
           NULL, NULL
    INTO v_keys
    FROM vorlin.notice_site s
    WHERE s.d_bts_id = p_d_bts_id;
    v_keys.core_key := vorlin.core_key(v_keys.name_key);
    SELECT coalesce(bool_or(uc.aend_grund LIKE '02%'), false)
    INTO v_change
    FROM ein_d_usecase uc
    WHERE uc.d_bts_id = p_d_bts_id
      AND coalesce(uc.usecase, '-') NOT IN (vorlin.const_dubl_btr(), vorlin.const_dubl_bts());
    RETURN QUERY
        WITH rated AS MATERIALIZED (
            SELECT x.*, d.d0101_id3,
                   0.5 * x.s_name + 0.3 * x.s_street + 0.1 * x.same_place + 0.1 * x.same_nr AS total,
                   d.match_core IS NOT NULL AND v_keys.core_key IS NOT NULL AND x.s_core = 1 AS same_core,
                   vorlin.near_word(d.match_name, v_keys.name_key) AS near_name
            FROM vorlin.rate(1, v_keys) x
            JOIN vis_d0101 d ON d.id = x.id
            WHERE x.same_place = 1 AND x.s_core >= 0.4),
        -- A typo weighs heavily on the similarity of a short name: at the same address one typo is still the
        -- same name. A typo in a trade word of a business that moved is made up for by distinctive words that
        -- agree.
        at_address AS MATERIALIZED (
            SELECT r.*,
                   (r.total >= 0.7 AND r.s_name >= 0.5 AND r.s_street >= 0.4) OR (r.s_name >= 0.8 AND r.same_nr >= 0.5)
                       OR (r.near_name AND r.s_street >= 0.8 AND r.same_nr = 1) AS found,
                   (r.s_name >= 0.7 AND r.s_core >= 0.5) OR (r.same_core AND r.s_name >= 0.6) AS may_have_moved
            FROM rated r),
        -- The operator search runs only when a row may have moved.
        operators AS (
            SELECT c.d0101_id FROM vorlin.btr_candidates(p_d_bts_id) c
            WHERE EXISTS (SELECT 1 FROM at_address a WHERE a.may_have_moved AND NOT a.found))
        SELECT a.id, round(CAST(a.total AS numeric), 3)
        FROM at_address a
        WHERE a.found
           OR (a.may_have_moved AND a.d0101_id3 IN (SELECT o.d0101_id FROM operators o)
               AND (v_change
                    OR NOT EXISTS (SELECT 1 FROM vis_d0101 b
                                   WHERE b.d0101_id3 = a.d0101_id3 AND b.id <> a.id AND b.skz = 1 AND b.deleted = 0
                                     AND public.similarity(b.match_name, v_keys.name_key) >= 0.7)))
        ORDER BY a.total DESC, a.id;
END
$body$;

-- Register operators that may be the staged operator, best first. Differing birth dates of two natural persons
-- rule a pair out; equal ones weigh in.
CREATE OR REPLACE FUNCTION vorlin.btr_candidates(p_d_bts_id varchar)
    RETURNS TABLE (d0101_id varchar, score numeric)
    LANGUAGE plpgsql STABLE AS $body$
DECLARE
    v_keys vorlin.search_keys;
BEGIN
    SELECT vorlin.party_key(p.bez_art, p.bezeichnung, p.vorname, p.name), NULL, vorlin.street_key(p.strasse),
           vorlin.number_key(p.hausnr, p.hausnr_zusatz), p.plz, vorlin.norm_text(p.ort), p.geburtsdatum, p.bez_art
    INTO v_keys
    FROM vorlin.notice_party p
    WHERE p.d_bts_id = p_d_bts_id AND p.typ = vorlin.const_betreiber()
    ORDER BY p.fkt_id
    LIMIT 1;
    v_keys.core_key := vorlin.core_key(v_keys.name_key);
    RETURN QUERY
        SELECT r.id, round(CAST(r.total AS numeric), 3)
        FROM (SELECT x.*,
                     0.6 * x.s_name + 0.25 * x.s_street + 0.15 * x.same_place + 0.15 * greatest(x.same_birth, 0) AS total
              FROM vorlin.rate(3, v_keys) x) r
        WHERE r.total >= 0.7 AND r.s_name >= 0.5 AND r.s_core >= 0.3 AND r.same_birth >= 0
          AND (r.same_kind >= 0 OR r.s_name >= 0.8)
        ORDER BY r.total DESC, r.id;
END
$body$;
