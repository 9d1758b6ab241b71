-- Oracle's USERENV('SESSIONID'): a number unique per session, drawn from a sequence once per session and then
-- kept as a setting of the session. The backend's process id would repeat, and names built from it (loader
-- tables of the transport import) would collide.
CREATE SEQUENCE IF NOT EXISTS vis_session_id_seq;

CREATE OR REPLACE FUNCTION public.userenv(parameter text) RETURNS varchar
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    id varchar := current_setting('tavek.session_id', true);
BEGIN
    IF upper(parameter) <> 'SESSIONID' THEN
        RAISE EXCEPTION 'USERENV: Parameter % wird nicht unterstützt', parameter USING ERRCODE = '22023';
    END IF;
    IF coalesce(id, '') = '' THEN
        id := CAST(nextval('vis_session_id_seq') AS varchar);
        PERFORM set_config('tavek.session_id', id, false);
    END IF;
    RETURN id;
END;
$$;

GRANT USAGE ON SEQUENCE vis_session_id_seq TO PUBLIC;
