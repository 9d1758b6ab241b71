-- What a new business type of an establishment (vis_d010101) takes from it and writes: the registration dates of
-- the establishment, the validity, main flags and running number of the business type. Both tables are also
-- created by the register (0049); each script adds its own columns. A business type without code has none (-1).
CREATE TABLE IF NOT EXISTS vis_d0101 (
    id      varchar(32) NOT NULL,
    deleted integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_d0101_pk PRIMARY KEY (id)
);
ALTER TABLE vis_d0101
    ADD COLUMN IF NOT EXISTS anmeldung timestamp(0),
    ADD COLUMN IF NOT EXISTS abmeldung timestamp(0);

CREATE TABLE IF NOT EXISTS vis_d010101 (
    id       varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d0101_id varchar(32) NOT NULL,
    deleted  integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_d010101_pk PRIMARY KEY (id)
);
ALTER TABLE vis_d010101
    ADD COLUMN IF NOT EXISTS a010108_sid    integer DEFAULT -1 NOT NULL,
    ADD COLUMN IF NOT EXISTS id0            varchar(32),
    ADD COLUMN IF NOT EXISTS gueltig_von    timestamp(0),
    ADD COLUMN IF NOT EXISTS gueltig_bis    timestamp(0),
    ADD COLUMN IF NOT EXISTS haupt_tnp_jn   integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS gewerbsmaessig integer,
    ADD COLUMN IF NOT EXISTS a010108_skz    integer,
    ADD COLUMN IF NOT EXISTS coden          integer,
    ADD COLUMN IF NOT EXISTS land           varchar(3),
    ADD COLUMN IF NOT EXISTS ts_stat_rel_jn integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS abw_post       varchar(1);
