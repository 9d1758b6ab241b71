-- The users: the name BEZ of a user key SID, shown as the creator and changer of rows.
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
