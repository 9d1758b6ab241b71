-- The processing of one staged notice: its operator, establishment, trade number, business types, departments with
-- inspection dates and staff go into the register. Data faults become counted errors in the message; database
-- errors raise. The notice is tied to its establishment, so that a second start updates instead of creating.
-- Stamps and today's day come from sysdate, the time of the call: the plug-in opens the notice's transaction before its
-- wizard, whose clerk may finish after midnight, and localtimestamp would be that opening.

-- The operator of the notice: the register operator the person was matched to, else a new one, with its
-- representing parent operator. Creations are reported as GetAnl_Min_D0101_ID3 and GetAnl_Min_D0101_ID3_2.
CREATE OR REPLACE FUNCTION vorlin.take_party(p_party vorlin.notice_party, p_state text) RETURNS varchar
    LANGUAGE plpgsql AS $body$
DECLARE
    v_id varchar;
BEGIN
    SELECT d.id INTO v_id FROM vis_d0101 d WHERE d.id = p_party.ref_id AND d.skz = 3 AND d.deleted = 0;
    IF v_id IS NOT NULL THEN
        UPDATE ein_d_person SET ref_id = v_id WHERE id = p_party.pers_id AND ref_id IS DISTINCT FROM v_id;
        RETURN v_id;
    END IF;
    -- A nameless operator would be found by nobody; take_registration turns this into a counted error. A part of
    -- blanks only names nothing, but hides none of the others.
    IF concat(trim(p_party.vorname), trim(p_party.name), trim(p_party.bezeichnung)) = '' THEN
        RAISE EXCEPTION USING ERRCODE = 'O2004',
            MESSAGE = format('Der %s der Gewerbemeldung hat weder Vorname, Name noch Firma; die Meldung wurde nicht '
                             'übernommen.', p_party.typ);
    END IF;
    INSERT INTO vis_d0101 (skz, bez_art, bezeichnung, vorname, name, geburtsdatum, a0101_03_sid, strasse, hausnr,
                           hausnr_zusatz, plz, ort, ortsteil, land, imp_source, imp_id, ins_date)
    VALUES (3, p_party.bez_art, p_party.bezeichnung, p_party.vorname, p_party.name, p_party.geburtsdatum,
            coalesce(nullif(p_party.a0101_03_sid, -1),
                     (SELECT min(lf.sid) FROM vis_a0101 lf
                      WHERE lf.skz = 3 AND lf.deleted = 0 AND upper(lf.code) = upper(p_party.rechtsform)), -1),
            p_party.strasse, p_party.hausnr, p_party.hausnr_zusatz, p_party.plz, p_party.ort, p_party.ortsteil,
            coalesce(p_party.iso_nr, '276'), 'VORLIN', p_party.d_bts_id, sysdate())
    RETURNING id INTO v_id;
    UPDATE ein_d_person SET ref_id = v_id WHERE id = p_party.pers_id;
    PERFORM vorlin.set_state(p_state, v_id);
    RETURN v_id;
END
$body$;

-- An unmatched operator of a notice tied to an establishment keeps that establishment's operator when the
-- duplicate search finds it; otherwise the notice brings a new operator.
CREATE OR REPLACE FUNCTION vorlin.take_operator(p_d_bts_id varchar, p_d0101_id varchar) RETURNS varchar
    LANGUAGE plpgsql AS $body$
DECLARE
    v_party  vorlin.notice_party;
    v_id     varchar;
    v_parent varchar;
BEGIN
    SELECT * INTO v_party FROM vorlin.notice_party
    WHERE d_bts_id = p_d_bts_id AND typ = vorlin.const_betreiber() ORDER BY fkt_id LIMIT 1;
    IF NOT FOUND THEN
        PERFORM vorlin.add_message('Die Gewerbemeldung nennt keinen Betreiber.', true);
        RETURN NULL;
    END IF;
    IF v_party.ref_id IS NULL AND p_d0101_id IS NOT NULL THEN
        SELECT d.d0101_id3 INTO v_party.ref_id
        FROM vis_d0101 d
        WHERE d.id = p_d0101_id AND d.d0101_id3 IN (SELECT c.d0101_id FROM vorlin.btr_candidates(p_d_bts_id) c);
    END IF;
    v_id := vorlin.take_party(v_party, 'd0101_id3');
    SELECT * INTO v_party FROM vorlin.notice_party
    WHERE d_bts_id = p_d_bts_id AND typ = vorlin.const_vertreter() ORDER BY fkt_id LIMIT 1;
    IF FOUND THEN
        v_parent := vorlin.take_party(v_party, 'd0101_id3_2');
        UPDATE vis_d0101 SET d0101_id3 = v_parent, upd_date = sysdate()
        WHERE id = v_id AND d0101_id3 IS DISTINCT FROM v_parent;
    END IF;
    RETURN v_id;
END
$body$;

-- The establishment: the register one the notice names (updated to the operator), else a new one without code
-- (the plug-in gives it its code).
CREATE OR REPLACE FUNCTION vorlin.take_establishment(p_site vorlin.notice_site, p_d0101_id varchar,
                                                     p_operator varchar) RETURNS varchar
    LANGUAGE plpgsql AS $body$
DECLARE
    v_id varchar;
BEGIN
    IF p_d0101_id IS NOT NULL THEN
        UPDATE vis_d0101 SET d0101_id3 = coalesce(p_operator, d0101_id3), upd_date = sysdate()
        WHERE id = p_d0101_id;
        RETURN p_d0101_id;
    END IF;
    INSERT INTO vis_d0101 (skz, bezeichnung, zusatzbez, strasse, hausnr, hausnr_zusatz, plz, ort, ortsteil, land, zb,
                           d0101_id3, gueltig_von, gueltig_bis, imp_source, imp_id, ins_date)
    VALUES (1, p_site.bezeichnung, p_site.zusatzbez, p_site.strasse, p_site.hausnr, p_site.hausnr_zusatz, p_site.plz,
            p_site.ort, p_site.ortsteil, coalesce(p_site.iso_nr, '276'), p_site.zb, p_operator,
            date_trunc('day', p_site.gueltig_von), date_trunc('day', p_site.gueltig_bis), 'VORLIN', p_site.d_bts_id,
            sysdate())
    RETURNING id INTO v_id;
    RETURN v_id;
END
$body$;

CREATE OR REPLACE FUNCTION vorlin.take_trade_number(p_d_bts_id varchar, p_d0101_id varchar) RETURNS void
    LANGUAGE sql AS $$
    INSERT INTO vis_d010102 (d0101_id, a010145_sid, nummer)
    SELECT p_d0101_id, 550001, nr
    FROM (SELECT vorlin.notice_trade_number(p_d_bts_id) AS nr) n
    WHERE nr IS NOT NULL
      AND NOT EXISTS (SELECT 1 FROM vis_d010102 x
                      WHERE x.d0101_id = p_d0101_id AND x.a010145_sid = 550001 AND x.nummer = n.nr AND x.deleted = 0)
$$;

-- Business types with a catalogue code; the first one becomes the main type when the establishment has none.
CREATE OR REPLACE FUNCTION vorlin.take_business_types(p_site vorlin.notice_site, p_d0101_id varchar) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_ba  ein_d_betriebsart;
    v_sid integer;
BEGIN
    FOR v_ba IN SELECT * FROM ein_d_betriebsart WHERE d_bts_id = p_site.d_bts_id ORDER BY haupt DESC, id LOOP
        IF v_ba.art IS DISTINCT FROM 'TAVEK' THEN
            PERFORM vorlin.add_message(format('Die Betriebsart "%s" ist keiner TAVEK-Betriebsart zugeordnet und wurde '
                                              'nicht übernommen.', coalesce(v_ba.bez, v_ba.scope)), false);
            CONTINUE;
        END IF;
        SELECT min(cat.sid) INTO v_sid FROM vis_a010108 cat
        WHERE cat.code = v_ba.code AND cat.deleted = 0 AND cat.skz IN (1, 2, 3, 5);
        IF v_sid IS NULL THEN
            PERFORM vorlin.add_message(format('Die Betriebsart mit dem Code "%s" ist im Katalog nicht vorhanden.',
                                              v_ba.code), true);
            CONTINUE;
        END IF;
        CONTINUE WHEN EXISTS (SELECT 1 FROM vis_d010101 x
                              WHERE x.d0101_id = p_d0101_id AND x.a010108_sid = v_sid AND x.deleted = 0
                                AND x.aktiv = 1 AND x.abgemeldet IS NULL);
        INSERT INTO vis_d010101 (d0101_id, a010108_sid, scope, angemeldet, abgemeldet, hauptn)
        VALUES (p_d0101_id, v_sid, v_ba.scope, date_trunc('day', coalesce(v_ba.gueltig_von, p_site.gueltig_von)),
                date_trunc('day', v_ba.gueltig_bis),
                CASE WHEN EXISTS (SELECT 1 FROM vis_d010101 x
                                  WHERE x.d0101_id = p_d0101_id AND x.hauptn = 1 AND x.deleted = 0 AND x.aktiv = 1)
                     THEN 0 ELSE 1 END);
    END LOOP;
END
$body$;

-- Departments of the notice that the user may work in, each with its district, duty, risk kind and, when days are
-- given, its first inspection date; the establishment's FB then lists its departments' letters.
CREATE OR REPLACE FUNCTION vorlin.take_departments(p_site vorlin.notice_site, p_d0101_id varchar) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_f   ein_d_fachbereiche;
    v_dep vis_a0101;
BEGIN
    FOR v_f IN SELECT * FROM ein_d_fachbereiche WHERE d_bts_id = p_site.d_bts_id ORDER BY code, id LOOP
        SELECT * INTO v_dep FROM vis_a0101 WHERE sid = v_f.a0101_06_sid AND skz = 6 AND deleted = 0;
        IF NOT FOUND THEN
            PERFORM vorlin.add_message(format('Der Fachbereich %s ist nicht vorhanden.', v_f.a0101_06_sid), true);
            CONTINUE;
        END IF;
        IF NOT vorlin.fb_allowed(v_dep.fb) THEN
            PERFORM vorlin.add_message(format('Keine Berechtigung für den Fachbereich "%s"; er wurde nicht angelegt.',
                                              v_dep.bez), true);
            CONTINUE;
        END IF;
        CONTINUE WHEN EXISTS (SELECT 1 FROM vis_d010103 x
                              WHERE x.d0101_id = p_d0101_id AND x.a0101_06_sid = v_dep.sid AND x.deleted = 0
                                AND x.gueltig_bis IS NULL);
        INSERT INTO vis_d010103 (d0101_id, a0101_06_sid, a0150_sid, a0101_01_sid, a0115_sid, gueltig_von, gueltig_bis)
        VALUES (p_d0101_id, v_dep.sid, coalesce(v_f.a0150_sid, -1), coalesce(v_f.a0101_01_sid, -1),
                coalesce(v_f.a0115_sid, -1), coalesce(v_f.gueltig_von, date_trunc('day', p_site.gueltig_von)),
                v_f.gueltig_bis);
        IF v_f.erstkontrolle_tage IS NOT NULL THEN
            INSERT INTO vis_d0105 (d0101_id, a0101_06_sid, art, datum)
            VALUES (p_d0101_id, v_dep.sid, 'Erstkontrolle',
                    date_trunc('day', sysdate()) + v_f.erstkontrolle_tage * interval '1 day');
        END IF;
    END LOOP;
    UPDATE vis_d0101 d
    SET fb = (SELECT string_agg(DISTINCT dep.fb, '' ORDER BY dep.fb)
              FROM vis_d010103 x
              JOIN vis_a0101 dep ON dep.sid = x.a0101_06_sid
              WHERE x.d0101_id = d.id AND x.deleted = 0 AND x.gueltig_bis IS NULL)
    WHERE d.id = p_d0101_id;
END
$body$;

-- Staff of the notice for the operator; persons already matched to register staff are not created again.
CREATE OR REPLACE FUNCTION vorlin.take_staff(p_d_bts_id varchar, p_operator varchar) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_p      vorlin.notice_party;
    v_person varchar;
    v_staff  varchar;
BEGIN
    FOR v_p IN SELECT * FROM vorlin.notice_party
               WHERE d_bts_id = p_d_bts_id AND typ NOT IN (vorlin.const_betreiber(), vorlin.const_vertreter())
               ORDER BY fkt_id LOOP
        CONTINUE WHEN EXISTS (SELECT 1 FROM vis_d010200 s WHERE s.id = v_p.ref_id AND s.deleted = 0);
        -- A person in several functions is one register person: a later function takes the person an earlier one
        -- of this start made (the loop's rows still show the person unlinked).
        v_person := NULL;
        SELECT s.d0102_id INTO v_person
        FROM ein_d_person p
        JOIN vis_d010200 s ON s.id = p.ref_id AND s.deleted = 0
        WHERE p.id = v_p.pers_id;
        IF v_person IS NULL THEN
            INSERT INTO vis_d0102 (vorname, name, geburtsdatum)
            VALUES (v_p.vorname, v_p.name, v_p.geburtsdatum)
            RETURNING id INTO v_person;
        END IF;
        INSERT INTO vis_d010200 (id, bez, d0101_id, d0102_id, funktion, ins_date)
        VALUES (rawtohex(sys_guid()), nullif(concat_ws(' ', v_p.vorname, v_p.name), ''), p_operator, v_person, v_p.typ,
                sysdate())
        RETURNING id INTO v_staff;
        UPDATE ein_d_person SET ref_id = v_staff WHERE id = v_p.pers_id;
    END LOOP;
END
$body$;

-- A deregistration ends the notified business types (all when it names none) and, when none stays active, the
-- establishment.
CREATE OR REPLACE FUNCTION vorlin.take_deregistration(p_site vorlin.notice_site, p_d0101_id varchar) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_end timestamp(0) := coalesce(date_trunc('day', p_site.gueltig_bis), date_trunc('day', sysdate()));
BEGIN
    UPDATE vis_d010101 x
    SET abgemeldet = v_end, aktiv = 0, upd_date = sysdate()
    WHERE x.d0101_id = p_d0101_id AND x.deleted = 0 AND x.abgemeldet IS NULL
      AND (NOT EXISTS (SELECT 1 FROM ein_d_betriebsart ba WHERE ba.d_bts_id = p_site.d_bts_id AND ba.art = 'TAVEK')
           OR x.a010108_sid IN (SELECT cat.sid
                                FROM ein_d_betriebsart ba
                                JOIN vis_a010108 cat ON cat.code = ba.code AND cat.deleted = 0
                                WHERE ba.d_bts_id = p_site.d_bts_id AND ba.art = 'TAVEK'));
    UPDATE vis_d0101 d
    SET gueltig_bis = v_end, upd_date = sysdate()
    WHERE d.id = p_d0101_id AND d.gueltig_bis IS NULL
      AND NOT EXISTS (SELECT 1 FROM vis_d010101 x
                      WHERE x.d0101_id = d.id AND x.deleted = 0 AND x.aktiv = 1 AND x.abgemeldet IS NULL);
    PERFORM vorlin.add_message('Die Abmeldung wurde übernommen.', false);
END
$body$;

-- The register establishment a notice names: linked by the wizard, tied by the checks or by an earlier start.
CREATE OR REPLACE FUNCTION vorlin.named_establishment(p_site vorlin.notice_site, p_prt ein_d_protokoll)
    RETURNS varchar
    LANGUAGE sql STABLE AS $$
    SELECT d.id
    FROM vis_d0101 d
    WHERE d.id = coalesce(p_site.ref_id, nullif(p_prt.d0101_id, '-1')) AND d.skz = 1 AND d.deleted = 0
$$;

-- The register records of a registration, and the establishment; NULL when the notice's operator or its parent
-- operator has no name: then nothing is taken over and the error is counted.
CREATE OR REPLACE FUNCTION vorlin.take_registration(p_uc ein_d_usecase, p_site vorlin.notice_site, p_bts varchar)
    RETURNS varchar
    LANGUAGE plpgsql AS $body$
DECLARE
    v_bts      varchar := p_bts;
    v_operator varchar;
BEGIN
    v_operator := vorlin.take_operator(p_uc.d_bts_id, v_bts);
    v_bts := vorlin.take_establishment(p_site, v_bts, v_operator);
    PERFORM vorlin.take_trade_number(p_uc.d_bts_id, v_bts);
    PERFORM vorlin.take_business_types(p_site, v_bts);
    PERFORM vorlin.take_departments(p_site, v_bts);
    IF v_operator IS NOT NULL THEN
        PERFORM vorlin.take_staff(p_uc.d_bts_id, v_operator);
    END IF;
    RETURN v_bts;
EXCEPTION WHEN SQLSTATE 'O2004' THEN
    PERFORM vorlin.add_message(SQLERRM, true);
    RETURN NULL;
END
$body$;

CREATE OR REPLACE FUNCTION vorlin.startusecasebyusecase_id(p_usecase_id varchar) RETURNS void
    LANGUAGE plpgsql AS $body$
DECLARE
    v_uc       ein_d_usecase;
    v_prt      ein_d_protokoll;
    v_site     vorlin.notice_site;
    v_bts      varchar;
BEGIN
    PERFORM vorlin.lock_register();
    PERFORM vorlin.reset_results();
    SELECT * INTO v_uc FROM ein_d_usecase WHERE id = p_usecase_id;
    IF NOT FOUND OR v_uc.deleted <> 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'O2003',
            MESSAGE = format('Der Usecase %s ist nicht vorhanden oder nicht mehr offen.', p_usecase_id);
    END IF;
    v_prt := vorlin.notice_protocol(v_uc.d_bts_id);
    SELECT * INTO v_site FROM vorlin.notice_site WHERE d_bts_id = v_uc.d_bts_id;
    v_bts := vorlin.named_establishment(v_site, v_prt);

    IF v_uc.aend_grund LIKE '03%' THEN
        IF v_bts IS NULL THEN
            PERFORM vorlin.add_message('Zur Abmeldung ist keine Betriebsstätte im Register vorhanden.', true);
            RETURN;
        END IF;
        PERFORM vorlin.take_deregistration(v_site, v_bts);
    ELSE
        -- The register establishment the notice names (chosen in the wizard, or tied before) is gone since: a new
        -- one in its place is not what the clerk confirmed. One that an earlier start of the notice made is made
        -- again.
        IF v_bts IS NULL AND coalesce(v_site.ref_id, nullif(v_prt.d0101_id, '-1')) IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM vis_d0101 d
                           WHERE d.id = coalesce(v_site.ref_id, nullif(v_prt.d0101_id, '-1'))
                             AND d.imp_source = 'VORLIN' AND d.imp_id = v_uc.d_bts_id) THEN
            RAISE EXCEPTION USING ERRCODE = 'O2005',
                MESSAGE = 'Die gewählte Betriebsstätte ist im Register nicht mehr vorhanden; die Gewerbemeldung wurde '
                          'nicht übernommen.';
        END IF;
        v_bts := vorlin.take_registration(v_uc, v_site, v_bts);
        IF v_bts IS NULL THEN
            RETURN;
        END IF;
    END IF;

    UPDATE ein_d_protokoll SET d0101_id = v_bts, upd_date = sysdate()
    WHERE d_bts_id = v_uc.d_bts_id AND deleted = 0;
    UPDATE ein_d_betriebsstaette SET ref_id = v_bts, upd_date = sysdate() WHERE id = v_uc.d_bts_id;
    PERFORM vorlin.set_state('d0101_id', v_bts);
END
$body$;
