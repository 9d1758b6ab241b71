-- Settings of the database itself; they apply to every new session. Database settings are not copied with
-- a template, so this script runs again on each copy.
DO $settings$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET search_path = "$user", public, oracle, pg_catalog', current_database());
    EXECUTE format('ALTER DATABASE %I SET DateStyle = %L', current_database(), 'ISO, DMY');
    EXECUTE format('ALTER DATABASE %I SET TimeZone = %L', current_database(), 'Europe/Berlin');
    -- sysdate answers in the site's zone, not in GMT.
    EXECUTE format('ALTER DATABASE %I SET orafce.timezone = %L', current_database(), 'Europe/Berlin');
END
$settings$;
