-- The catalogue version record: exactly one row. DB_VERSION is the structure version that the updater compares
-- with [App] DB_Version of db/update.ini, GKZ2 the state code that names the state's section there, KAT_VERSION the
-- catalogue version that a successful run writes, DAT_ID the data-set identifier of site-prefixed numbers.
-- update.ini runs this script last in its structure section: a database without this table has never finished
-- a structure update, and the updater builds it from the first script on.
CREATE TABLE IF NOT EXISTS vis_s00 (
    sid         integer,
    dat_id      integer,
    db_version  varchar(30),
    gkz2        varchar(2),
    kat_version varchar(30)
);

-- A new database belongs to the state of the demo data (01, Schleswig-Holstein) until its installation sets its own.
INSERT INTO vis_s00 (sid, dat_id, gkz2)
SELECT 1, 1, '01'
WHERE NOT EXISTS (SELECT 1 FROM vis_s00);

-- The structure version this script set brings; it equals [App] DB_Version of update.ini.
UPDATE vis_s00 SET db_version = '1.1';
