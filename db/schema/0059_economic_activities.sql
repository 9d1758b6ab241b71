-- The economic-activity catalogue (vis_a008901; SKZ 30 holds the activity keys of the 2008 classification, codes
-- with dots): the import wizard shows a staged business type's key with its text.
CREATE TABLE IF NOT EXISTS vis_a008901 (
    sid      integer NOT NULL,
    skz      integer NOT NULL,
    code     varchar(30),
    bez      varchar(400),
    deleted  integer DEFAULT 0 NOT NULL,
    ins_user integer,
    ins_date timestamp(0),
    upd_user integer,
    upd_date timestamp(0),
    CONSTRAINT vis_a008901_pk PRIMARY KEY (sid)
);
CREATE INDEX IF NOT EXISTS vis_a008901_skz ON vis_a008901 (skz, code);
