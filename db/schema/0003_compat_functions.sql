-- Oracle functions that orafce does not bring.

-- A new globally unique identifier as 16 raw bytes, as Oracle's sys_guid() gives it.
CREATE OR REPLACE FUNCTION public.sys_guid() RETURNS bytea
    LANGUAGE sql VOLATILE PARALLEL SAFE
    AS $$ SELECT decode(replace(CAST(gen_random_uuid() AS text), '-', ''), 'hex') $$;

-- Raw bytes as upper-case hex digits.
CREATE OR REPLACE FUNCTION public.rawtohex(raw bytea) RETURNS varchar
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT upper(encode(raw, 'hex')) $$;

-- A text is taken as its UTF-8 bytes.
CREATE OR REPLACE FUNCTION public.rawtohex(raw text) RETURNS varchar
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT upper(encode(convert_to(raw, 'UTF8'), 'hex')) $$;
