-- Running numbers: one row per number range. NEXT_SID is the counter handed out last; for site-prefixed ranges
-- the number is that counter times 1000 plus the site's dat_id.
CREATE TABLE IF NOT EXISTS vis_s99 (
    id           varchar(32) NOT NULL,
    code         varchar(100),
    bez          varchar(2000),
    next_sid     integer NOT NULL DEFAULT 0,
    min_sid      integer NOT NULL DEFAULT 0,
    max_sid      integer NOT NULL DEFAULT 0,
    tabellenname varchar(100) NOT NULL,
    s00_sid      integer NOT NULL DEFAULT 0,
    skz          integer NOT NULL DEFAULT 0,
    filter       varchar(2000),
    mandant      integer NOT NULL DEFAULT -1,
    s50_03_sid   integer NOT NULL DEFAULT -1,
    ins_user     integer,
    ins_date     timestamp(0),
    upd_user     integer,
    upd_date     timestamp(0),
    deleted      integer NOT NULL DEFAULT 0,
    CONSTRAINT vis_s99_pk PRIMARY KEY (id)
);

-- One live row per range, compared as the number routine compares (table, code and filter upper-cased): two
-- sessions that create the same missing range at once meet here, and the second one takes the first one's row.
-- Empty code and filter are NULL (as on Oracle) and must meet as well.
CREATE UNIQUE INDEX IF NOT EXISTS vis_s99_range_uk
    ON vis_s99 (upper(tabellenname), skz, s00_sid, mandant, s50_03_sid, upper(code), upper(filter))
    NULLS NOT DISTINCT
    WHERE deleted = 0;
