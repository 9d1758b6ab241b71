-- The tables of the replicated groups (a main table and the tables that follow each of its rows into a transport
-- file) that no other script makes, and what the groups need of those others: an id in every table (the loader
-- merges rows by it) and the columns of soft deletion (an import replaces a row's dependents by marking the old ones
-- deleted). vis_s1711 gains the columns its export reads: the template's parameters and its delivery switches.
CREATE TABLE IF NOT EXISTS vis_s01 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s01_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_s0101 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    s01_sid   integer,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s0101_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_s0102 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    s01_sid   integer,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s0102_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_s04 (
    id        varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    text      text,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s04_pk PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS vis_s0440 (
    id        varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    s04_id    varchar(32),
    obj_id    varchar(32),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s0440_pk PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS vis_s06 (
    id        varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s06_pk PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS vis_s17 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s17_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_s1730 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    s1711_sid integer,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s1730_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_s1731 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    s1711_sid integer,
    s1730_sid integer,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s1731_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_s10 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s10_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_s5240 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    s5200_sid integer,
    tabellenname varchar(30),
    obj_sid   integer,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s5240_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_s30 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s30_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_s301001 (
    id        varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    s30_sid   integer,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s301001_pk PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS vis_s5003 (
    id        varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    s50_sid   integer,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s5003_pk PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS vis_a0088 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_a0088_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_a0089 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_a0089_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_a0107 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_a0107_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_a010701 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    a0107_sid integer,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_a010701_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_a010702 (
    sid       integer NOT NULL,
    id        varchar(32) DEFAULT rawtohex(sys_guid()),
    a0107_sid integer,
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_a010702_pk PRIMARY KEY (sid)
);
CREATE TABLE IF NOT EXISTS vis_d010104 (
    id        varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d0101_id  varchar(32),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_d010104_pk PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS vis_d010110 (
    id        varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d0101_id  varchar(32),
    code      varchar(100),
    bez       varchar(200),
    mandant   integer DEFAULT -1,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    deleted   integer DEFAULT 0 NOT NULL,
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_d010110_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_s0101_s01 ON vis_s0101 (s01_sid);
CREATE INDEX IF NOT EXISTS vis_s0102_s01 ON vis_s0102 (s01_sid);
CREATE INDEX IF NOT EXISTS vis_s0440_s04 ON vis_s0440 (s04_id);
CREATE INDEX IF NOT EXISTS vis_s5240_s5200 ON vis_s5240 (s5200_sid);
CREATE INDEX IF NOT EXISTS vis_s5240_obj ON vis_s5240 (obj_sid);

ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS params text;
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS typ integer;
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS mandant integer DEFAULT -1;
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS s50_sid integer;
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS auslieferung integer;
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS s10_01_sid integer;

ALTER TABLE vis_s52 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s52 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s52 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s52 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s5001 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s5001 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s5001 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s5001 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s1710 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s1710 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s1710 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s1710 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s1711 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s0104 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s0104 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s0104 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s0104 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s5002 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s5002 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s5002 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s5002 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s5004 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s5004 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s5004 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s5004 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s5201 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s5201 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s5201 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s5201 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s5010 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_s5010 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_s5010 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_s5010 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_d010200 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_d010200 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_d010200 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_d010200 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_d010101 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_d010101 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_d010101 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_d010101 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_d010102 ADD COLUMN IF NOT EXISTS id varchar(32) DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_d010102 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0 NOT NULL;
ALTER TABLE vis_d010102 ADD COLUMN IF NOT EXISTS del_user integer;
ALTER TABLE vis_d010102 ADD COLUMN IF NOT EXISTS del_date timestamp(0);
ALTER TABLE vis_s5201 ADD COLUMN IF NOT EXISTS sid integer;

-- The replication asks the run log for the last runs of the notebook clients that are not deleted.
ALTER TABLE vis_d91 ADD COLUMN IF NOT EXISTS deleted integer DEFAULT 0;
