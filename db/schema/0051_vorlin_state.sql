-- Package vorlin: the register work of the trade-notice import. Its state lives in the session (custom settings),
-- for the calls of one plug-in call on one connection: the user's department letters, then the results of the
-- last StartUseCaseByUsecase_id.
CREATE SCHEMA IF NOT EXISTS vorlin;

-- Kinds of the duplicate candidates a check writes as use cases, and the function type of a notice's operator.
CREATE OR REPLACE FUNCTION vorlin.const_dubl_btr() RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$ SELECT CAST('DUBLETTE_BTR' AS varchar) $$;
CREATE OR REPLACE FUNCTION vorlin.const_dubl_bts() RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$ SELECT CAST('DUBLETTE_BTS' AS varchar) $$;
CREATE OR REPLACE FUNCTION vorlin.const_betreiber() RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$ SELECT CAST('Betreiber' AS varchar) $$;
-- The function type of the parent operator that represents the notice's operator.
CREATE OR REPLACE FUNCTION vorlin.const_vertreter() RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$ SELECT CAST('Vertreter' AS varchar) $$;

-- A state value; NULL when unset or empty.
CREATE OR REPLACE FUNCTION vorlin.state(p_name text) RETURNS varchar
    LANGUAGE sql STABLE AS $$ SELECT CAST(nullif(current_setting('vorlin.' || p_name, true), '') AS varchar) $$;

CREATE OR REPLACE FUNCTION vorlin.set_state(p_name text, p_value text) RETURNS void
    LANGUAGE sql AS $$ SELECT set_config('vorlin.' || p_name, coalesce(p_value, ''), false) $$;

-- The duplicate search and the creation of register rows run one session at a time, and the lock is held until the
-- notice's transaction ends: a search must see the operators and establishments that another session's notice has
-- just created, or two runs would each create the same new operator. A clerk in the wizard holds it while thinking,
-- so another session waits for it a few seconds only and then fails with SQLSTATE 55P03, rather than hanging until
-- that clerk is done.
CREATE OR REPLACE FUNCTION vorlin.lock_register() RETURNS void
    LANGUAGE sql SET lock_timeout = '5s' AS $$ SELECT pg_advisory_xact_lock(hashtext('vorlin.register')) $$;

-- The letters of the departments the user may work in; departments of other letters are not created.
CREATE OR REPLACE FUNCTION vorlin.set_mandant_fb(vfb varchar) RETURNS void
    LANGUAGE sql AS $$ SELECT vorlin.set_state('mandant_fb', vfb) $$;

CREATE OR REPLACE FUNCTION vorlin.get_mandant_fb() RETURNS varchar
    LANGUAGE sql STABLE AS $$ SELECT vorlin.state('mandant_fb') $$;

-- Whether the department letter is among the handed letters (never, when none were handed).
CREATE OR REPLACE FUNCTION vorlin.fb_allowed(p_fb text) RETURNS boolean
    LANGUAGE sql STABLE AS $$ SELECT coalesce(strpos(vorlin.state('mandant_fb'), p_fb) > 0, false) $$;

-- Results of the last start: the notice's register establishment, the message with hints and errors, the
-- operator and its parent operator when the start created them, and the number of errors.
CREATE OR REPLACE FUNCTION vorlin.getd0101_id() RETURNS varchar
    LANGUAGE sql STABLE AS $$ SELECT vorlin.state('d0101_id') $$;
CREATE OR REPLACE FUNCTION vorlin.geterrmsg() RETURNS varchar
    LANGUAGE sql STABLE AS $$ SELECT vorlin.state('err_msg') $$;
CREATE OR REPLACE FUNCTION vorlin.getanl_min_d0101_id3() RETURNS varchar
    LANGUAGE sql STABLE AS $$ SELECT vorlin.state('d0101_id3') $$;
CREATE OR REPLACE FUNCTION vorlin.getanl_min_d0101_id3_2() RETURNS varchar
    LANGUAGE sql STABLE AS $$ SELECT vorlin.state('d0101_id3_2') $$;
CREATE OR REPLACE FUNCTION vorlin.geterrcnt() RETURNS integer
    LANGUAGE sql STABLE AS $$ SELECT coalesce(CAST(vorlin.state('err_cnt') AS integer), 0) $$;

-- Clears the results before a start.
CREATE OR REPLACE FUNCTION vorlin.reset_results() RETURNS void
    LANGUAGE sql AS $$
    SELECT vorlin.set_state('d0101_id', NULL);
    SELECT vorlin.set_state('err_msg', NULL);
    SELECT vorlin.set_state('d0101_id3', NULL);
    SELECT vorlin.set_state('d0101_id3_2', NULL);
    SELECT vorlin.set_state('err_cnt', '0');
$$;

-- One line of the message; an error line also counts.
CREATE OR REPLACE FUNCTION vorlin.add_message(p_text text, p_is_error boolean) RETURNS void
    LANGUAGE plpgsql AS $body$
BEGIN
    PERFORM vorlin.set_state('err_msg', concat_ws(E'\r\n', vorlin.state('err_msg'),
                                                  CASE WHEN p_is_error THEN 'Fehler: ' ELSE 'Hinweis: ' END || p_text));
    IF p_is_error THEN
        PERFORM vorlin.set_state('err_cnt', CAST(vorlin.geterrcnt() + 1 AS text));
    END IF;
END
$body$;
