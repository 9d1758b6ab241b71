-- The id collection that package calls take: tb_bez(t_bez('<id>')) as the Oracle object types were written.
DO $types$
BEGIN
    IF to_regtype('public.t_bez') IS NULL THEN
        CREATE TYPE public.t_bez AS (bez varchar(4000));
    END IF;
    IF to_regtype('public.tb_bez') IS NULL THEN
        CREATE DOMAIN public.tb_bez AS public.t_bez[];
    END IF;
END
$types$;

CREATE OR REPLACE FUNCTION public.t_bez(bez text) RETURNS public.t_bez
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT ROW(bez) $$;

CREATE OR REPLACE FUNCTION public.tb_bez(VARIADIC elements public.t_bez[]) RETURNS public.tb_bez
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CAST(elements AS public.tb_bez) $$;
