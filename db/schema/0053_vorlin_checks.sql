-- The package's checks of staged notices before their processing: they tie a notice to a register establishment by
-- its trade number, write the flags of ein_d_protokoll.parameter ("KEY=1" entries joined by ";") and record
-- duplicate candidates as use cases (deleted -1, d0101_id = the candidate); and the departments of a notice.

-- The parameter text with the flag set (p_on) or removed; other entries stay in their order.
CREATE OR REPLACE FUNCTION vorlin.with_flag(p_parameter text, p_flag text, p_on boolean) RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(nullif(concat_ws(';',
                                 (SELECT string_agg(e, ';' ORDER BY ord)
                                  FROM unnest(string_to_array(p_parameter, ';')) WITH ORDINALITY AS t(e, ord)
                                  WHERE e <> '' AND split_part(e, '=', 1) <> p_flag),
                                 CASE WHEN p_on THEN p_flag || '=1' END), '') AS varchar)
$$;

CREATE OR REPLACE FUNCTION vorlin.set_flag(p_d_bts_id varchar, p_flag text, p_on boolean) RETURNS void
    LANGUAGE sql AS $$
    UPDATE ein_d_protokoll
    SET parameter = vorlin.with_flag(parameter, p_flag, p_on), upd_date = sysdate()
    WHERE d_bts_id = p_d_bts_id AND deleted = 0
$$;

-- The ids of a collection, in order.
CREATE OR REPLACE FUNCTION vorlin.ids_of(p_ids tb_bez) RETURNS SETOF varchar
    LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(e.bez AS varchar) FROM unnest(CAST(p_ids AS t_bez[])) AS e $$;

-- The open protocol row of a staged establishment; a missing one is an error of the caller.
CREATE OR REPLACE FUNCTION vorlin.notice_protocol(p_d_bts_id varchar) RETURNS ein_d_protokoll
    LANGUAGE plpgsql STABLE AS $body$
DECLARE
    v_prt ein_d_protokoll;
BEGIN
    SELECT * INTO v_prt FROM ein_d_protokoll WHERE d_bts_id = p_d_bts_id AND deleted = 0 ORDER BY id LIMIT 1;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'O2001',
            MESSAGE = format('Zur Betriebsstätte %s ist keine offene Gewerbemeldung vorhanden.', p_d_bts_id);
    END IF;
    RETURN v_prt;
END
$body$;

-- The notice's trade number, the highest of its registrations with code '0113'.
CREATE OR REPLACE FUNCTION vorlin.notice_trade_number(p_d_bts_id varchar) RETURNS varchar
    LANGUAGE sql STABLE AS $$
    SELECT max(reg.nummer)
    FROM ein_r_bts_reg r
    JOIN ein_d_registrierung reg ON reg.id = r.d_reg_id
    WHERE r.d_bts_id = p_d_bts_id AND reg.code = '0113'
$$;

-- Trade number: one register establishment with it ties the notice; several set VORLIN_GEWERBENR2.
CREATE OR REPLACE FUNCTION vorlin.check_trade_number(p_d_bts_id varchar) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_prt   ein_d_protokoll := vorlin.notice_protocol(p_d_bts_id);
    v_nr    varchar := vorlin.notice_trade_number(p_d_bts_id);
    v_count integer := 0;
    v_match varchar;
BEGIN
    IF v_nr IS NOT NULL THEN
        SELECT count(DISTINCT d.id), min(d.id) INTO v_count, v_match
        FROM vis_d010102 n
        JOIN vis_d0101 d ON d.id = n.d0101_id AND d.skz = 1 AND d.deleted = 0
        WHERE n.a010145_sid = 550001 AND n.deleted = 0 AND n.nummer = v_nr;
    END IF;
    PERFORM vorlin.set_flag(p_d_bts_id, 'VORLIN_GEWERBENR2', v_count > 1);
    IF v_count = 1 AND v_prt.d0101_id = '-1' THEN
        UPDATE ein_d_protokoll SET d0101_id = v_match, upd_date = sysdate()
        WHERE d_bts_id = p_d_bts_id AND deleted = 0;
        -- The notice itself names the establishment too, as a link made in the wizard does: a run reads it there.
        UPDATE ein_d_usecase SET d0101_id = v_match
        WHERE d_bts_id = p_d_bts_id AND deleted = 0
          AND coalesce(usecase, '-') NOT IN (vorlin.const_dubl_btr(), vorlin.const_dubl_bts());
    END IF;
END
$body$;

-- VORLIN_GBI: an earlier notice of the same business is still open.
CREATE OR REPLACE FUNCTION vorlin.check_older_notices(p_d_bts_id varchar) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_prt ein_d_protokoll := vorlin.notice_protocol(p_d_bts_id);
BEGIN
    PERFORM vorlin.set_flag(p_d_bts_id, 'VORLIN_GBI', EXISTS (
        SELECT 1
        FROM ein_d_protokoll prt
        JOIN ein_d_usecase uc ON uc.d_bts_id = prt.d_bts_id
        WHERE prt.gewerbe_betrieb_id = v_prt.gewerbe_betrieb_id AND prt.deleted = 0
          AND prt.quelle_datum < v_prt.quelle_datum AND prt.d_bts_id <> p_d_bts_id
          AND uc.deleted = 0 AND uc.usecase NOT LIKE 'DUBLETTE%'));
END
$body$;

-- VORLIN_RECHTSFORM: the notice is tied and its operator's legal form differs from the register operator's.
CREATE OR REPLACE FUNCTION vorlin.check_legal_form(p_d_bts_id varchar) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_prt      ein_d_protokoll := vorlin.notice_protocol(p_d_bts_id);
    v_register varchar;
    v_notified varchar;
BEGIN
    IF v_prt.d0101_id <> '-1' THEN
        SELECT upper(lf.code) INTO v_register
        FROM vis_d0101 bts
        JOIN vis_d0101 btr ON btr.id = bts.d0101_id3
        JOIN vis_a0101 lf ON lf.sid = btr.a0101_03_sid AND lf.skz = 3
        WHERE bts.id = v_prt.d0101_id;
        SELECT upper(coalesce(p.rechtsform, lf.code)) INTO v_notified
        FROM vorlin.notice_party p
        LEFT JOIN vis_a0101 lf ON lf.sid = p.a0101_03_sid AND lf.skz = 3
        WHERE p.d_bts_id = p_d_bts_id AND p.typ = vorlin.const_betreiber()
        ORDER BY p.fkt_id
        LIMIT 1;
    END IF;
    PERFORM vorlin.set_flag(p_d_bts_id, 'VORLIN_RECHTSFORM', v_register <> v_notified);
END
$body$;

-- VORLIN_DUBLETTE: an untied notice has duplicate candidates.
CREATE OR REPLACE FUNCTION vorlin.check_duplicates_flag(p_d_bts_id varchar) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_prt ein_d_protokoll := vorlin.notice_protocol(p_d_bts_id);
BEGIN
    PERFORM vorlin.set_flag(p_d_bts_id, 'VORLIN_DUBLETTE', v_prt.d0101_id = '-1' AND EXISTS (
        SELECT 1
        FROM ein_d_usecase uc
        WHERE uc.d_bts_id = p_d_bts_id AND uc.deleted = -1
          AND uc.usecase IN (vorlin.const_dubl_btr(), vorlin.const_dubl_bts())));
END
$body$;

-- Mode 2 ties by trade number; mode 1, after the duplicate search, sets the remaining flags.
CREATE OR REPLACE FUNCTION vorlin.vorlincheck(pids tb_bez, pmode integer) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_id varchar;
BEGIN
    -- The tie by trade number and the flags see the register rows of notices committed meanwhile.
    PERFORM vorlin.lock_register();
    FOR v_id IN SELECT vorlin.ids_of(pids) LOOP
        IF pmode = 2 THEN
            PERFORM vorlin.check_trade_number(v_id);
        ELSIF pmode = 1 THEN
            PERFORM vorlin.check_older_notices(v_id);
            PERFORM vorlin.check_legal_form(v_id);
            PERFORM vorlin.check_duplicates_flag(v_id);
        ELSE
            RAISE EXCEPTION USING ERRCODE = 'O2002', MESSAGE = format('Unbekannte Prüfung %s.', pmode);
        END IF;
    END LOOP;
END
$body$;

-- The duplicate candidates of each untied notice, written anew: operators as DUBLETTE_BTR; establishments as
-- DUBLETTE_BTS unless their operator is a candidate already (the wizard lists those under it).
CREATE OR REPLACE FUNCTION vorlin.dublettenbtr(pids tb_bez) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_id  varchar;
    v_prt ein_d_protokoll;
    v_btr varchar[];
BEGIN
    PERFORM vorlin.lock_register();
    FOR v_id IN SELECT vorlin.ids_of(pids) LOOP
        v_prt := vorlin.notice_protocol(v_id);
        DELETE FROM ein_d_usecase
        WHERE d_bts_id = v_id AND deleted = -1 AND usecase IN (vorlin.const_dubl_btr(), vorlin.const_dubl_bts());
        CONTINUE WHEN v_prt.d0101_id <> '-1';
        -- Searched once: both lists need the operators, and each search rates the register's operators.
        v_btr := ARRAY(SELECT c.d0101_id FROM vorlin.btr_candidates(v_id) c LIMIT 10);
        INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id)
        SELECT v_id, vorlin.const_dubl_btr(), -1, b.d0101_id
        FROM unnest(v_btr) AS b(d0101_id);
        INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id)
        SELECT v_id, vorlin.const_dubl_bts(), -1, c.d0101_id
        FROM vorlin.bts_candidates(v_id) c
        JOIN vis_d0101 d ON d.id = c.d0101_id
        WHERE d.d0101_id3 IS NULL OR d.d0101_id3 <> ALL (v_btr)
        LIMIT 10;
    END LOOP;
END
$body$;

-- The departments a notice's business types need, as far as the user may work in them (vis_a0101 SKZ 6 by the
-- letters of the catalogue type, else of the staged type); the district goes to those departments it serves.
CREATE OR REPLACE FUNCTION vorlin.insert_ein_d_fachbereich(p_d_bts_id varchar, p_a0150_sid integer) RETURNS void
    LANGUAGE plpgsql AS $body$
BEGIN
    PERFORM vorlin.notice_protocol(p_d_bts_id);
    DELETE FROM ein_d_fachbereiche WHERE d_bts_id = p_d_bts_id;
    INSERT INTO ein_d_fachbereiche (d_bts_id, code, a0101_06_sid, a0150_sid, gueltig_von, gueltig_bis)
    SELECT bts.id, dep.fb, dep.sid,
           CASE WHEN EXISTS (SELECT 1 FROM vis_a0150 z
                             WHERE z.sid = p_a0150_sid AND z.deleted = 0 AND (z.fb = '%' OR strpos(z.fb, dep.fb) > 0))
                THEN p_a0150_sid ELSE -1 END,
           date_trunc('day', bts.gueltig_von), date_trunc('day', bts.gueltig_bis)
    FROM ein_d_betriebsstaette bts
    JOIN vis_a0101 dep ON dep.skz = 6 AND dep.deleted = 0 AND dep.fb IS NOT NULL
    WHERE bts.id = p_d_bts_id AND vorlin.fb_allowed(dep.fb)
      AND EXISTS (SELECT 1
                  FROM ein_d_betriebsart ba
                  JOIN vis_a010108 cat ON cat.code = ba.code AND cat.deleted = 0 AND cat.skz IN (1, 2, 3, 5)
                  WHERE ba.d_bts_id = bts.id AND ba.art = 'TAVEK'
                    AND (coalesce(cat.fb, ba.fachbereich) = '%'
                         OR strpos(coalesce(cat.fb, ba.fachbereich), dep.fb) > 0))
    ORDER BY dep.fb;
END
$body$;
