-- The match definitions kept in the database: one definition a row, found by its code. mc_params holds the
-- parameter lines, mc_refsql the selection SQL, mc_pickitems the items of a fixed pick list and mc_filter the
-- filter lines; rows with deleted above -1 count. The selection dialog shows upd_date and coden as the version.
CREATE TABLE IF NOT EXISTS vis_s0104 (
    sid          integer NOT NULL,
    id           varchar(32),
    skz          integer,
    code         varchar(100),
    bez          varchar(200),
    mc_params    text,
    mc_refsql    text,
    mc_pickitems text,
    mc_filter    text,
    coden        varchar(100),
    mandant      integer,
    ins_user     integer,
    ins_date     timestamp(0),
    upd_user     integer,
    upd_date     timestamp(0),
    deleted      integer NOT NULL DEFAULT 0,
    CONSTRAINT vis_s0104_pk PRIMARY KEY (sid)
);
CREATE INDEX IF NOT EXISTS vis_s0104_code ON vis_s0104 (upper(code));
