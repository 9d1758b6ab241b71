-- What the log-in reads: a user's group, role, department, validity and parameters (vis_s50), the roles
-- (vis_s52) and their assignment to users (vis_s5001), the countries (glo_a24), and the communication columns of
-- a client's register object (vis_d0101) and of its department entries (vis_d010200).
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS s50_sid0 integer;
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS s52_sid integer;
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS d0101_id varchar(32);
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS d0102_id varchar(32);
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS begin_date timestamp(0);
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS end_date timestamp(0);
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS params text;

CREATE TABLE IF NOT EXISTS vis_s52 (
    sid      integer NOT NULL,
    code     varchar(100),
    bez      varchar(200),
    mandant  integer DEFAULT -1,
    deleted  integer DEFAULT 0 NOT NULL,
    upd_user integer,
    upd_date timestamp(0),
    CONSTRAINT vis_s52_pk PRIMARY KEY (sid)
);

CREATE TABLE IF NOT EXISTS vis_s5001 (
    id       varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    s50_sid  integer,
    s52_sid  integer,
    deleted  integer DEFAULT 0 NOT NULL,
    upd_user integer,
    upd_date timestamp(0),
    CONSTRAINT vis_s5001_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_s5001_s50 ON vis_s5001 (s50_sid);

CREATE TABLE IF NOT EXISTS glo_a24 (
    sid     integer NOT NULL,
    iso     varchar(3),
    bez     varchar(200),
    deleted integer DEFAULT 0 NOT NULL,
    CONSTRAINT glo_a24_pk PRIMARY KEY (sid)
);

ALTER TABLE vis_d0101
    ADD COLUMN IF NOT EXISTS glo_a24_sid  integer,
    ADD COLUMN IF NOT EXISTS kom_tel      varchar(100),
    ADD COLUMN IF NOT EXISTS kom_fax      varchar(100),
    ADD COLUMN IF NOT EXISTS kom_mobil    varchar(100),
    ADD COLUMN IF NOT EXISTS kom_email    varchar(200),
    ADD COLUMN IF NOT EXISTS kom_internet varchar(200),
    ADD COLUMN IF NOT EXISTS kom_sonst    varchar(200);

ALTER TABLE vis_d010200
    ADD COLUMN IF NOT EXISTS kom_tel      varchar(100),
    ADD COLUMN IF NOT EXISTS kom_fax      varchar(100),
    ADD COLUMN IF NOT EXISTS kom_mobil    varchar(100),
    ADD COLUMN IF NOT EXISTS kom_email    varchar(200),
    ADD COLUMN IF NOT EXISTS kom_internet varchar(200),
    ADD COLUMN IF NOT EXISTS kom_sonst    varchar(200);

ALTER TABLE vis_d0102 ADD COLUMN IF NOT EXISTS bez varchar(200);
