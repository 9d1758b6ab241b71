-- Tables that the SQL macros read: the stored SQL parameters (section SQLPARAMS of vis_s0010), the per-session
-- and per-user id lists (vis_s5011, for example the access areas of a log-on under ZB_FILTER) and the user
-- records with their codes (vis_d010200).
CREATE TABLE IF NOT EXISTS vis_s0010 (
    id        varchar(32) NOT NULL,
    abschnitt varchar(100),
    param     varchar(200),
    wert      text,
    bem       varchar(2000),
    fb        varchar(30) DEFAULT '%',
    zb        varchar(30) DEFAULT '%',
    mandant   integer DEFAULT -1,
    deleted   integer DEFAULT 0 NOT NULL,
    ins_user  integer,
    ins_date  timestamp(0),
    upd_user  integer,
    upd_date  timestamp(0),
    del_user  integer,
    del_date  timestamp(0),
    CONSTRAINT vis_s0010_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_s0010_abschnitt ON vis_s0010 (abschnitt, param);

CREATE TABLE IF NOT EXISTS vis_s5011 (
    id           varchar(32) NOT NULL,
    lfdnr        integer,
    id_value     varchar(32),
    s50_sid      integer,
    modus        integer DEFAULT 0 NOT NULL,
    tabellenname varchar(100),
    session_id   varchar(50),
    s5010_04_sid integer,
    ins_user     integer,
    ins_date     timestamp(0),
    CONSTRAINT vis_s5011_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_s5011_session ON vis_s5011 (session_id, modus, tabellenname);
CREATE INDEX IF NOT EXISTS vis_s5011_user ON vis_s5011 (s50_sid, modus, tabellenname);

CREATE TABLE IF NOT EXISTS vis_d010200 (
    id       varchar(32) NOT NULL,
    code     varchar(30),
    kuerzel  varchar(30),
    bez      varchar(200),
    mandant  integer DEFAULT -1,
    deleted  integer DEFAULT 0 NOT NULL,
    ins_user integer,
    ins_date timestamp(0),
    upd_user integer,
    upd_date timestamp(0),
    CONSTRAINT vis_d010200_pk PRIMARY KEY (id)
);

-- clob2str(x) becomes ovkutils.varchar4000(x): a large text read as a text of at most 4000 characters.
CREATE SCHEMA IF NOT EXISTS ovkutils;
CREATE OR REPLACE FUNCTION ovkutils.varchar4000(value text) RETURNS varchar
    LANGUAGE sql IMMUTABLE
    AS 'SELECT CAST(substr(value, 1, 4000) AS varchar(4000))';
