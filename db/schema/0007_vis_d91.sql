-- The run log: one row per entry or sum; the rows of one run form a tree through TV_OWN (the parent level's last
-- entry, '-1' on the outermost level).
CREATE TABLE IF NOT EXISTS vis_d91 (
    id         varchar(32) NOT NULL,
    tv_own     varchar(32),
    tv_pos     integer,
    tv_lvl     integer,
    code       varchar(100),
    bez        varchar(2000),
    bem        text,
    mlevel     integer,
    ref_code   varchar(100),
    ref_code0  varchar(100),
    ref_lfdnr  integer,
    prot_step  integer,
    classname  varchar(100),
    name       varchar(100),
    ref_table  varchar(100),
    ref_id     varchar(100),
    ref_obj    varchar(200),
    info_1     varchar(2000),
    info_2     varchar(2000),
    info_3     varchar(2000),
    info_4     varchar(2000),
    count_1    integer,
    count_2    integer,
    count_3    integer,
    count_4    integer,
    ins_date   timestamp(0),
    upd_date   timestamp(0),
    CONSTRAINT vis_d91_pk PRIMARY KEY (id)
);
-- A run is read by its reference code and walked by owner; the transport import looks for imported files by code.
CREATE INDEX IF NOT EXISTS vis_d91_ref_code0 ON vis_d91 (ref_code0);
CREATE INDEX IF NOT EXISTS vis_d91_tv_own ON vis_d91 (tv_own);
CREATE INDEX IF NOT EXISTS vis_d91_code ON vis_d91 (code, info_1);
