-- The text-block catalogue: per form (FOR_FORMULAR) a tree of reusable text blocks and folders (TV_IMG 0 a folder,
-- 1 a block; TV_OWN the SID of the folder above). INHALT holds the block's text as rich text.
CREATE TABLE IF NOT EXISTS vis_a0018 (
    id           varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    sid          integer NOT NULL,
    bez          varchar(200),
    for_formular varchar(100),
    inhalt       text,
    tv_own       integer,
    tv_lvl       integer,
    tv_pos       integer,
    tv_hc        integer,
    tv_img       integer,
    mandant      integer DEFAULT -1,
    ins_user     integer,
    upd_user     integer,
    del_user     integer,
    ins_date     timestamp(0),
    upd_date     timestamp(0),
    del_date     timestamp(0),
    deleted      integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_a0018_pk PRIMARY KEY (id)
);
CREATE UNIQUE INDEX IF NOT EXISTS vis_a0018_sid ON vis_a0018 (sid);
CREATE INDEX IF NOT EXISTS vis_a0018_form ON vis_a0018 (for_formular);
