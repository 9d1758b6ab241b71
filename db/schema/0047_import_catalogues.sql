-- Catalogues the trade-notice import reads: vis_a0101 (SKZ 1 duties, 3 legal forms, 6 departments with their
-- letter FB), the supervision districts vis_a0150, the risk kinds vis_a0115, the business types vis_a010108 and
-- the communities glo_a25 (district key ZB, vehicle-registration letters KFZ_KZ).
CREATE TABLE IF NOT EXISTS vis_a0101 (
    sid      integer NOT NULL,
    skz      integer NOT NULL,
    code     varchar(30),
    bez      varchar(200),
    kurzb    varchar(30),
    fb       varchar(10),
    mandant  integer DEFAULT -1 NOT NULL,
    deleted  integer DEFAULT 0 NOT NULL,
    ins_user integer,
    ins_date timestamp(0),
    upd_user integer,
    upd_date timestamp(0),
    CONSTRAINT vis_a0101_pk PRIMARY KEY (sid)
);
CREATE INDEX IF NOT EXISTS vis_a0101_skz ON vis_a0101 (skz, code);

CREATE TABLE IF NOT EXISTS vis_a0150 (
    sid      integer NOT NULL,
    code     varchar(30),
    bez      varchar(200),
    fb       varchar(30) DEFAULT '%',
    mandant  integer DEFAULT -1 NOT NULL,
    deleted  integer DEFAULT 0 NOT NULL,
    ins_user integer,
    ins_date timestamp(0),
    upd_user integer,
    upd_date timestamp(0),
    CONSTRAINT vis_a0150_pk PRIMARY KEY (sid)
);

CREATE TABLE IF NOT EXISTS vis_a0115 (
    sid      integer NOT NULL,
    code     varchar(30),
    bez      varchar(200),
    deleted  integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_a0115_pk PRIMARY KEY (sid)
);

CREATE TABLE IF NOT EXISTS vis_a010108 (
    sid      integer NOT NULL,
    skz      integer NOT NULL,
    code     varchar(30),
    bez      varchar(400),
    lbez     varchar(2000),
    fb       varchar(30),
    mandant  integer DEFAULT -1 NOT NULL,
    deleted  integer DEFAULT 0 NOT NULL,
    ins_user integer,
    ins_date timestamp(0),
    upd_user integer,
    upd_date timestamp(0),
    CONSTRAINT vis_a010108_pk PRIMARY KEY (sid)
);
CREATE INDEX IF NOT EXISTS vis_a010108_code ON vis_a010108 (code);

CREATE TABLE IF NOT EXISTS glo_a25 (
    sid      integer NOT NULL,
    code     varchar(12),
    zb       varchar(12),
    bez      varchar(200),
    kfz_kz   varchar(5),
    kat      integer,
    deleted  integer DEFAULT 0 NOT NULL,
    CONSTRAINT glo_a25_pk PRIMARY KEY (sid)
);
CREATE INDEX IF NOT EXISTS glo_a25_code ON glo_a25 (code);
