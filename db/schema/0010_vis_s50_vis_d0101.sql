-- The users (VIS_S50: the name BEZ of a user key SID, shown as the creator and changer of rows) and the
-- establishments (VIS_D0101: the access area ZB of an establishment, for the access level of its rows).
CREATE TABLE IF NOT EXISTS vis_s50 (
    sid       integer NOT NULL,
    id        varchar(32),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    del_user  integer,
    del_date  timestamp(0),
    deleted   integer NOT NULL DEFAULT 0,
    CONSTRAINT vis_s50_pk PRIMARY KEY (sid)
);

CREATE TABLE IF NOT EXISTS vis_d0101 (
    id        varchar(32) NOT NULL,
    sid       integer,
    bez       varchar(200),
    mandant   integer,
    fb        varchar(20),
    zb        varchar(20),
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    del_user  integer,
    del_date  timestamp(0),
    deleted   integer NOT NULL DEFAULT 0,
    CONSTRAINT vis_d0101_pk PRIMARY KEY (id)
);
