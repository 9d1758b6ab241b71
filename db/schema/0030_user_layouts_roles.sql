-- Tables of the global routines and the lookup macros: the users' saved layouts (vis_s5010), the report data sets
-- with their stored SQL (vis_s1710) and report templates (vis_s1711), and the role assignments of rows (vis_s5241).
CREATE TABLE IF NOT EXISTS vis_s5010 (
    id        varchar(32) NOT NULL,
    s50_sid   integer,
    skz       integer,
    code      varchar(100),
    s5200_sid integer,
    s1711_sid integer,
    bez       varchar(200),
    layout    text,
    orig_date timestamp(0),
    mandant   integer DEFAULT -1,
    deleted   integer DEFAULT 0 NOT NULL,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s5010_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_s5010_user ON vis_s5010 (s50_sid, skz, code);

CREATE TABLE IF NOT EXISTS vis_s1710 (
    sid      integer NOT NULL,
    s17_sid  integer,
    code     varchar(100),
    inhalt   text,
    deleted  integer DEFAULT 0 NOT NULL,
    upd_date timestamp(0),
    CONSTRAINT vis_s1710_pk PRIMARY KEY (sid)
);

CREATE TABLE IF NOT EXISTS vis_s1711 (
    sid      integer NOT NULL,
    s17_sid  integer,
    code     varchar(100),
    deleted  integer DEFAULT 0 NOT NULL,
    upd_date timestamp(0),
    CONSTRAINT vis_s1711_pk PRIMARY KEY (sid)
);

CREATE TABLE IF NOT EXISTS vis_s5241 (
    id      varchar(32) NOT NULL,
    ref_id  varchar(32),
    s52_sid integer,
    deleted integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_s5241_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_s5241_ref ON vis_s5241 (ref_id, s52_sid);
