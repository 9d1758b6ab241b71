-- Number kinds (vis_a010145) and their number formats (vis_a010146): a format gives masked edits their input
-- mask and, with a counter "::ZZZZ::", the codes of new records (the running number comes from vis_s99). A kind
-- whose parent has nummer_fuer_ug_jn = 1 uses the parent's formats. A format row of client -1 serves every client.
CREATE TABLE IF NOT EXISTS vis_a010145 (
    sid               integer NOT NULL,
    skz               integer NOT NULL,
    code              varchar(30),
    bez               varchar(200),
    a010145_sid0      integer DEFAULT -1 NOT NULL,
    nummer_fuer_ug_jn integer DEFAULT 0 NOT NULL,
    mandant           integer DEFAULT -1 NOT NULL,
    deleted           integer DEFAULT 0 NOT NULL,
    ins_user          integer,
    ins_date          timestamp(0),
    upd_user          integer,
    upd_date          timestamp(0),
    CONSTRAINT vis_a010145_pk PRIMARY KEY (sid)
);
CREATE INDEX IF NOT EXISTS vis_a010145_skz ON vis_a010145 (skz, code);

CREATE TABLE IF NOT EXISTS vis_a010146 (
    sid               integer NOT NULL,
    axx_table         varchar(30) NOT NULL,
    axx_sid           integer NOT NULL,
    nummernformat     varchar(200),
    nummernformat_opt varchar(200),
    save_mask         varchar(1) DEFAULT '1',
    extended          varchar(200),
    mandant           integer DEFAULT -1 NOT NULL,
    fort_kontext      integer DEFAULT 0 NOT NULL,
    fort_mandant      integer DEFAULT 0 NOT NULL,
    fort_user         integer DEFAULT 0 NOT NULL,
    pad_segment       integer DEFAULT 0 NOT NULL,
    rechtsb           integer DEFAULT 0 NOT NULL,
    zto0_jn           integer DEFAULT 0 NOT NULL,
    deleted           integer DEFAULT 0 NOT NULL,
    ins_user          integer,
    ins_date          timestamp(0),
    upd_user          integer,
    upd_date          timestamp(0),
    CONSTRAINT vis_a010146_pk PRIMARY KEY (sid)
);
CREATE INDEX IF NOT EXISTS vis_a010146_kind ON vis_a010146 (axx_table, axx_sid, mandant);
