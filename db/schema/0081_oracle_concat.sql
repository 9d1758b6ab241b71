-- Oracle's concatenation: NULL is an empty text, and numbers and dates concatenate as their texts. The session of
-- the access components sends each "||" of the SQL it receives as OPERATOR(ora_concat.||); the schema stays off
-- the search path, so PL/pgSQL bodies and views written for PostgreSQL keep PostgreSQL's "||".
CREATE SCHEMA IF NOT EXISTS ora_concat;

-- Both sides NULL (or empty) give NULL: an empty text is NULL on Oracle.
CREATE OR REPLACE FUNCTION ora_concat.null_safe_concat(a text, b text) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT nullif(concat(a, b), '') $$;
CREATE OR REPLACE FUNCTION ora_concat.null_safe_concat(a text, b anynonarray) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT nullif(concat(a, b), '') $$;
CREATE OR REPLACE FUNCTION ora_concat.null_safe_concat(a anynonarray, b text) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT nullif(concat(a, b), '') $$;
-- Two numbers or two dates, which PostgreSQL's "||" refuses.
CREATE OR REPLACE FUNCTION ora_concat.null_safe_concat(a anycompatiblenonarray, b anycompatiblenonarray) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT nullif(concat(a, b), '') $$;

-- The same argument types as pg_catalog's "||" for texts, so that operands resolve as they do there.
DO $operators$
DECLARE
    sides text[];
BEGIN
    FOREACH sides SLICE 1 IN ARRAY ARRAY[['text', 'text'], ['text', 'anynonarray'], ['anynonarray', 'text'],
                                         ['anycompatiblenonarray', 'anycompatiblenonarray']] LOOP
        IF to_regoperator(format('ora_concat.||(%s,%s)', sides[1], sides[2])) IS NULL THEN
            EXECUTE format('CREATE OPERATOR ora_concat.|| (FUNCTION = ora_concat.null_safe_concat, '
                           'LEFTARG = %s, RIGHTARG = %s)', sides[1], sides[2]);
        END IF;
    END LOOP;
END
$operators$;

GRANT USAGE ON SCHEMA ora_concat TO PUBLIC;
