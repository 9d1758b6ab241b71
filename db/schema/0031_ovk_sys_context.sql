-- The session context of the package ovk_sys: establishment, client and user, object code and the switch of the
-- history triggers, kept as settings of the session.
CREATE SCHEMA IF NOT EXISTS ovk_sys;

CREATE OR REPLACE FUNCTION ovk_sys.set_d0101_id(p_d0101_id text) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('ovk_sys.d0101_id', coalesce(p_d0101_id, ''), false); $$;

CREATE OR REPLACE FUNCTION ovk_sys.init_globalvars(p_mandant numeric, p_user numeric) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$
        SELECT set_config('ovk_sys.mandant', CAST(p_mandant AS text), false);
        SELECT set_config('ovk_sys.user_sid', CAST(p_user AS text), false);
    $$;

CREATE OR REPLACE FUNCTION ovk_sys.set_objcode(p_code text) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('ovk_sys.objcode', coalesce(p_code, ''), false); $$;

CREATE OR REPLACE FUNCTION ovk_sys.set_enabledhisttrigger(p_on numeric) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('ovk_sys.hist_trigger', CAST(p_on AS text), false); $$;
