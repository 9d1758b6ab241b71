-- Staged trade-register notices: one establishment (ein_d_betriebsstaette) per notice with its protocol row, its use
-- cases, addresses, registrations (trade number: code '0113'), business types, functions of persons (the operator:
-- typ 'Betreiber', its representing parent: typ 'Vertreter', others are staff) and the departments to create.
CREATE TABLE IF NOT EXISTS ein_d_betriebsstaette (
    id          varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    code        varchar(30),
    bezeichnung varchar(200),
    zusatzbez   varchar(200),
    zb          varchar(12),
    gueltig_von timestamp(0),
    gueltig_bis timestamp(0),
    ref_id      varchar(32),
    deleted     integer DEFAULT 0 NOT NULL,
    ins_user    integer,
    ins_date    timestamp(0) DEFAULT localtimestamp(0),
    upd_user    integer,
    upd_date    timestamp(0),
    CONSTRAINT ein_d_betriebsstaette_pk PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS ein_d_protokoll (
    id                 varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d_bts_id           varchar(32) NOT NULL,
    quelle             varchar(30),
    quelle_datum       timestamp(0),
    meldeart           varchar(30),
    status             varchar(30),
    parameter          varchar(2000),
    korrektur_jn       integer DEFAULT 0 NOT NULL,
    d0101_id           varchar(32) DEFAULT '-1' NOT NULL,
    gewerbe_betrieb_id varchar(50),
    deleted            integer DEFAULT 0 NOT NULL,
    ins_user           integer,
    ins_date           timestamp(0) DEFAULT localtimestamp(0),
    upd_user           integer,
    upd_date           timestamp(0),
    CONSTRAINT ein_d_protokoll_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS ein_d_protokoll_bts ON ein_d_protokoll (d_bts_id);
CREATE INDEX IF NOT EXISTS ein_d_protokoll_betrieb ON ein_d_protokoll (gewerbe_betrieb_id);

CREATE TABLE IF NOT EXISTS ein_d_usecase (
    id            varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d_bts_id      varchar(32) NOT NULL,
    usecase       varchar(30),
    aend_grund    varchar(10),
    d0101_id      varchar(32),
    error_message text,
    bestaetigt    integer DEFAULT 0 NOT NULL,
    deleted       integer DEFAULT 0 NOT NULL,
    del_user      integer,
    del_date      timestamp(0),
    ins_user      integer,
    ins_date      timestamp(0) DEFAULT localtimestamp(0),
    upd_user      integer,
    upd_date      timestamp(0),
    CONSTRAINT ein_d_usecase_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS ein_d_usecase_bts ON ein_d_usecase (d_bts_id, deleted);

CREATE TABLE IF NOT EXISTS ein_d_adresse (
    id      varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    typ     varchar(50),
    deleted integer DEFAULT 0 NOT NULL,
    CONSTRAINT ein_d_adresse_pk PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS ein_d_postadresse (
    id            varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d_adr_id      varchar(32) NOT NULL,
    strasse       varchar(200),
    hausnr        varchar(20),
    hausnr_zusatz varchar(20),
    plz           varchar(10),
    ort           varchar(100),
    ortsteil      varchar(100),
    iso_nr        varchar(3) DEFAULT '276',
    CONSTRAINT ein_d_postadresse_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS ein_d_postadresse_adr ON ein_d_postadresse (d_adr_id);

CREATE TABLE IF NOT EXISTS ein_r_bts_adr (
    id       varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d_bts_id varchar(32) NOT NULL,
    d_adr_id varchar(32) NOT NULL,
    typ      varchar(50),
    CONSTRAINT ein_r_bts_adr_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS ein_r_bts_adr_bts ON ein_r_bts_adr (d_bts_id);

CREATE TABLE IF NOT EXISTS ein_d_registrierung (
    id     varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    code   varchar(10),
    nummer varchar(50),
    CONSTRAINT ein_d_registrierung_pk PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS ein_r_bts_reg (
    id       varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d_bts_id varchar(32) NOT NULL,
    d_reg_id varchar(32) NOT NULL,
    CONSTRAINT ein_r_bts_reg_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS ein_r_bts_reg_bts ON ein_r_bts_reg (d_bts_id);

-- art 'TAVEK': code is a catalogue code of vis_a010108; 'WZG012008': only the economic-activity key scope.
CREATE TABLE IF NOT EXISTS ein_d_betriebsart (
    id          varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d_bts_id    varchar(32) NOT NULL,
    art         varchar(20),
    code        varchar(30),
    bez         varchar(400),
    lbez        varchar(2000),
    fachbereich varchar(30),
    scope       varchar(20),
    haupt       integer DEFAULT 0 NOT NULL,
    gueltig_von timestamp(0),
    gueltig_bis timestamp(0),
    CONSTRAINT ein_d_betriebsart_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS ein_d_betriebsart_bts ON ein_d_betriebsart (d_bts_id);

-- bez_art 'N' natural person (vorname, name, geburtsdatum), else a company (bezeichnung); rechtsform is the
-- notified legal form's code (vis_a0101 SKZ 3). ref_id names the register record the person was matched to.
CREATE TABLE IF NOT EXISTS ein_d_person (
    id           varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    bez_art      varchar(1),
    bezeichnung  varchar(200),
    vorname      varchar(100),
    name         varchar(100),
    geburtsdatum timestamp(0),
    rechtsform   varchar(30),
    a0101_03_sid integer DEFAULT -1,
    ref_id       varchar(32),
    CONSTRAINT ein_d_person_pk PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS ein_d_funktion (
    id        varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d_bts_id  varchar(32) NOT NULL,
    d_pers_id varchar(32) NOT NULL,
    typ       varchar(50),
    CONSTRAINT ein_d_funktion_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS ein_d_funktion_bts ON ein_d_funktion (d_bts_id, typ);

CREATE TABLE IF NOT EXISTS ein_r_fkt_adr (
    id       varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d_fkt_id varchar(32) NOT NULL,
    d_adr_id varchar(32) NOT NULL,
    typ      varchar(50),
    CONSTRAINT ein_r_fkt_adr_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS ein_r_fkt_adr_fkt ON ein_r_fkt_adr (d_fkt_id);

CREATE TABLE IF NOT EXISTS ein_d_fachbereiche (
    id                 varchar(32) DEFAULT rawtohex(sys_guid()) NOT NULL,
    d_bts_id           varchar(32) NOT NULL,
    code               varchar(10),
    a0101_06_sid       integer NOT NULL,
    a0150_sid          integer DEFAULT -1,
    a0115_sid          integer DEFAULT -1,
    a0101_01_sid       integer DEFAULT -1,
    erstkontrolle_tage integer,
    gueltig_von        timestamp(0),
    gueltig_bis        timestamp(0),
    CONSTRAINT ein_d_fachbereiche_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS ein_d_fachbereiche_bts ON ein_d_fachbereiche (d_bts_id);

-- An empty text is NULL, as on Oracle, also where package code writes.
DO $triggers$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['ein_d_betriebsstaette', 'ein_d_protokoll', 'ein_d_usecase', 'ein_d_postadresse',
                             'ein_d_registrierung', 'ein_d_betriebsart', 'ein_d_person', 'ein_d_funktion',
                             'ein_d_fachbereiche'] LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER %I BEFORE INSERT OR UPDATE ON %I FOR EACH ROW '
                       'EXECUTE FUNCTION oracle.replace_empty_strings()', t || '_empty_null', t);
    END LOOP;
END
$triggers$;
