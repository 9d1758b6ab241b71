-- The register the import writes. vis_d0101 holds establishments (SKZ 1) and operators (SKZ 3): an
-- establishment's D0101_ID3 is its operator, an operator's D0101_ID3 the parent operator that represents it. FB
-- holds the letters of an establishment's departments. Details of an establishment: business types (vis_d010101),
-- numbers such as the trade number (vis_d010102, A010145_SID 550001), departments with their supervision
-- district (vis_d010103) and inspection dates (vis_d0105). Persons (vis_d0102) work for a register record as
-- staff (vis_d010200).
-- Other parts of the system create vis_d0101 with the columns they need; the import adds its own.
CREATE TABLE IF NOT EXISTS vis_d0101 (
    id      varchar(32) NOT NULL,
    deleted integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_d0101_pk PRIMARY KEY (id)
);
ALTER TABLE vis_d0101 ALTER COLUMN id SET DEFAULT rawtohex(sys_guid());
ALTER TABLE vis_d0101
    ADD COLUMN IF NOT EXISTS code          varchar(30),
    ADD COLUMN IF NOT EXISTS skz           integer,
    ADD COLUMN IF NOT EXISTS bezeichnung   varchar(200),
    ADD COLUMN IF NOT EXISTS zusatzbez     varchar(200),
    ADD COLUMN IF NOT EXISTS bez_art       varchar(1),
    ADD COLUMN IF NOT EXISTS vorname       varchar(100),
    ADD COLUMN IF NOT EXISTS name          varchar(100),
    ADD COLUMN IF NOT EXISTS geburtsdatum  timestamp(0),
    ADD COLUMN IF NOT EXISTS a0101_03_sid  integer DEFAULT -1,
    ADD COLUMN IF NOT EXISTS strasse       varchar(200),
    ADD COLUMN IF NOT EXISTS hausnr        varchar(20),
    ADD COLUMN IF NOT EXISTS hausnr_zusatz varchar(20),
    ADD COLUMN IF NOT EXISTS plz           varchar(10),
    ADD COLUMN IF NOT EXISTS ort           varchar(100),
    ADD COLUMN IF NOT EXISTS ortsteil      varchar(100),
    ADD COLUMN IF NOT EXISTS land          varchar(3) DEFAULT '276',
    ADD COLUMN IF NOT EXISTS zb            varchar(20),
    ADD COLUMN IF NOT EXISTS fb            varchar(30),
    ADD COLUMN IF NOT EXISTS d0101_id3     varchar(32),
    ADD COLUMN IF NOT EXISTS gueltig_von   timestamp(0),
    ADD COLUMN IF NOT EXISTS gueltig_bis   timestamp(0),
    ADD COLUMN IF NOT EXISTS s50_sid       integer DEFAULT -1,
    ADD COLUMN IF NOT EXISTS mandant       integer DEFAULT -1,
    ADD COLUMN IF NOT EXISTS imp_source    varchar(30),
    ADD COLUMN IF NOT EXISTS imp_id        varchar(32),
    ADD COLUMN IF NOT EXISTS ins_user      integer,
    ADD COLUMN IF NOT EXISTS ins_date      timestamp(0),
    ADD COLUMN IF NOT EXISTS upd_user      integer,
    ADD COLUMN IF NOT EXISTS upd_date      timestamp(0);
CREATE INDEX IF NOT EXISTS vis_d0101_skz_plz ON vis_d0101 (skz, plz);
CREATE INDEX IF NOT EXISTS vis_d0101_id3 ON vis_d0101 (d0101_id3);
CREATE INDEX IF NOT EXISTS vis_d0101_code ON vis_d0101 (code);

-- vis_d010101 itself comes from 0033.
ALTER TABLE vis_d010101
    ADD COLUMN IF NOT EXISTS a010108_sid integer NOT NULL,
    ADD COLUMN IF NOT EXISTS scope       varchar(20),
    ADD COLUMN IF NOT EXISTS angemeldet  timestamp(0),
    ADD COLUMN IF NOT EXISTS abgemeldet  timestamp(0),
    ADD COLUMN IF NOT EXISTS hauptn      integer DEFAULT 0 NOT NULL,
    ADD COLUMN IF NOT EXISTS aktiv       integer DEFAULT 1 NOT NULL,
    ADD COLUMN IF NOT EXISTS ins_user    integer,
    ADD COLUMN IF NOT EXISTS ins_date    timestamp(0) DEFAULT sysdate(),
    ADD COLUMN IF NOT EXISTS upd_user    integer,
    ADD COLUMN IF NOT EXISTS upd_date    timestamp(0);
CREATE INDEX IF NOT EXISTS vis_d010101_d0101 ON vis_d010101 (d0101_id);

CREATE TABLE IF NOT EXISTS vis_d010102 (
    id          varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d0101_id    varchar(32) NOT NULL,
    a010145_sid integer NOT NULL,
    nummer      varchar(50),
    deleted     integer DEFAULT 0 NOT NULL,
    ins_user    integer,
    ins_date    timestamp(0) DEFAULT sysdate(),
    CONSTRAINT vis_d010102_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_d010102_d0101 ON vis_d010102 (d0101_id);
CREATE INDEX IF NOT EXISTS vis_d010102_nummer ON vis_d010102 (a010145_sid, nummer);

CREATE TABLE IF NOT EXISTS vis_d010103 (
    id           varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d0101_id     varchar(32) NOT NULL,
    a0101_06_sid integer NOT NULL,
    a0150_sid    integer DEFAULT -1 NOT NULL,
    a0101_01_sid integer DEFAULT -1 NOT NULL,
    a0115_sid    integer DEFAULT -1 NOT NULL,
    gueltig_von  timestamp(0),
    gueltig_bis  timestamp(0),
    deleted      integer DEFAULT 0 NOT NULL,
    ins_user     integer,
    ins_date     timestamp(0) DEFAULT sysdate(),
    CONSTRAINT vis_d010103_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_d010103_d0101 ON vis_d010103 (d0101_id);

CREATE TABLE IF NOT EXISTS vis_d0105 (
    id           varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d0101_id     varchar(32) NOT NULL,
    a0101_06_sid integer,
    art          varchar(50),
    datum        timestamp(0),
    erledigt     integer DEFAULT 0 NOT NULL,
    deleted      integer DEFAULT 0 NOT NULL,
    ins_user     integer,
    ins_date     timestamp(0) DEFAULT sysdate(),
    CONSTRAINT vis_d0105_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_d0105_d0101 ON vis_d0105 (d0101_id);

CREATE TABLE IF NOT EXISTS vis_d0102 (
    id           varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    vorname      varchar(100),
    name         varchar(100),
    geburtsdatum timestamp(0),
    deleted      integer DEFAULT 0 NOT NULL,
    ins_user     integer,
    ins_date     timestamp(0) DEFAULT sysdate(),
    CONSTRAINT vis_d0102_pk PRIMARY KEY (id)
);

-- Stamped with the time of the insert: the import processes a notice in a transaction it opens before its wizard,
-- and localtimestamp would be that opening, the day before for a wizard finished after midnight. A database built
-- before keeps its columns' defaults unless they are set here.
ALTER TABLE vis_d010101 ALTER COLUMN ins_date SET DEFAULT sysdate();
ALTER TABLE vis_d010102 ALTER COLUMN ins_date SET DEFAULT sysdate();
ALTER TABLE vis_d010103 ALTER COLUMN ins_date SET DEFAULT sysdate();
ALTER TABLE vis_d0105 ALTER COLUMN ins_date SET DEFAULT sysdate();
ALTER TABLE vis_d0102 ALTER COLUMN ins_date SET DEFAULT sysdate();

-- The staff rows: a person's function at a register record.
ALTER TABLE vis_d010200 ADD COLUMN IF NOT EXISTS d0101_id varchar(32);
ALTER TABLE vis_d010200 ADD COLUMN IF NOT EXISTS d0102_id varchar(32);
ALTER TABLE vis_d010200 ADD COLUMN IF NOT EXISTS funktion varchar(50);
CREATE INDEX IF NOT EXISTS vis_d010200_d0101 ON vis_d010200 (d0101_id);

DO $triggers$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['vis_d0101', 'vis_d010101', 'vis_d010102', 'vis_d010103', 'vis_d0105', 'vis_d0102']
    LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER %I BEFORE INSERT OR UPDATE ON %I FOR EACH ROW '
                       'EXECUTE FUNCTION oracle.replace_empty_strings()', t || '_empty_null', t);
    END LOOP;
END
$triggers$;
