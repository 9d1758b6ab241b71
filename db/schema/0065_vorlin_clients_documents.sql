-- What the processing of a staged notice reads besides the staging tables and the register: the clients
-- (vis_s50 with SKZ 1) with their district assignments (vis_s5002: a community row of glo_a25 whose ZB prefix
-- covers the districts below it) and their departments (vis_s5004: a department row of vis_a0101 SKZ 6), which
-- name the client responsible for a district; and the documents of a register record (vis_d0303), by which the
-- report of a notice is found when it was filed before.
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS skz integer DEFAULT 0;

CREATE TABLE IF NOT EXISTS vis_s5002 (
    id       varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    s50_sid  integer NOT NULL,
    a25_sid  integer NOT NULL,
    al       integer DEFAULT 0 NOT NULL,
    deleted  integer DEFAULT 0 NOT NULL,
    ins_user integer,
    ins_date timestamp(0) DEFAULT localtimestamp(0),
    upd_user integer,
    upd_date timestamp(0),
    CONSTRAINT vis_s5002_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_s5002_s50 ON vis_s5002 (s50_sid);

CREATE TABLE IF NOT EXISTS vis_s5004 (
    id         varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    s50_sid    integer NOT NULL,
    a0101_sid  integer NOT NULL,
    al         integer DEFAULT 0 NOT NULL,
    deleted    integer DEFAULT 0 NOT NULL,
    ins_user   integer,
    ins_date   timestamp(0) DEFAULT localtimestamp(0),
    upd_user   integer,
    upd_date   timestamp(0),
    CONSTRAINT vis_s5004_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_s5004_s50 ON vis_s5004 (s50_sid);

-- Other parts of the system create vis_d0303 with the columns they need; the import adds its own.
CREATE TABLE IF NOT EXISTS vis_d0303 (
    id      varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    deleted integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_d0303_pk PRIMARY KEY (id)
);
ALTER TABLE vis_d0303
    ADD COLUMN IF NOT EXISTS d0101_id   varchar(32),
    ADD COLUMN IF NOT EXISTS bez        varchar(200),
    ADD COLUMN IF NOT EXISTS imp_source varchar(30),
    ADD COLUMN IF NOT EXISTS imp_id     varchar(32),
    ADD COLUMN IF NOT EXISTS ins_user   integer,
    ADD COLUMN IF NOT EXISTS ins_date   timestamp(0) DEFAULT sysdate();
-- The report of a notice is filed in the notice's transaction, which the import opens before its wizard: the time
-- of the insert, not of that opening.
ALTER TABLE vis_d0303 ALTER COLUMN ins_date SET DEFAULT sysdate();
CREATE INDEX IF NOT EXISTS vis_d0303_d0101 ON vis_d0303 (d0101_id);
