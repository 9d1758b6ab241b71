-- Stored reports and filed documents. A report definition (vis_s1711) carries its template (our XML band format,
-- platform/report/README.md) and names a group of data sets (vis_s1710 rows with the same s17_sid), each with its
-- SQL and its master-detail settings. A filed document is a row of vis_d0303 with its file's content in the file
-- store vis_d0303_datei. A register record gets a short name.
ALTER TABLE vis_s1711
    ADD COLUMN IF NOT EXISTS bez      varchar(200),
    ADD COLUMN IF NOT EXISTS fb       varchar(30),
    ADD COLUMN IF NOT EXISTS template bytea;

ALTER TABLE vis_s1710
    ADD COLUMN IF NOT EXISTS bez     varchar(200),
    ADD COLUMN IF NOT EXISTS lfdnr   integer DEFAULT 0 NOT NULL,
    ADD COLUMN IF NOT EXISTS inaktiv integer DEFAULT 0 NOT NULL,
    ADD COLUMN IF NOT EXISTS params  text;
CREATE INDEX IF NOT EXISTS vis_s1710_group ON vis_s1710 (s17_sid, lfdnr);

ALTER TABLE vis_d0303
    ADD COLUMN IF NOT EXISTS art        varchar(10),
    ADD COLUMN IF NOT EXISTS s1711_sid  varchar(20),
    ADD COLUMN IF NOT EXISTS tabelle    varchar(30),
    ADD COLUMN IF NOT EXISTS tabelle_id varchar(32),
    ADD COLUMN IF NOT EXISTS dateiname  varchar(260),
    ADD COLUMN IF NOT EXISTS bemerkung  varchar(2000),
    ADD COLUMN IF NOT EXISTS parent_id  varchar(32);
CREATE INDEX IF NOT EXISTS vis_d0303_tabelle ON vis_d0303 (tabelle_id);

CREATE TABLE IF NOT EXISTS vis_d0303_datei (
    d0303_id varchar(32) NOT NULL,
    inhalt   bytea NOT NULL,
    CONSTRAINT vis_d0303_datei_pk PRIMARY KEY (d0303_id),
    CONSTRAINT vis_d0303_datei_doc FOREIGN KEY (d0303_id) REFERENCES vis_d0303 (id) ON DELETE CASCADE
);

-- The short name of a register record, which a report finds in its pipeline "Stammsatz" as KURZB.
ALTER TABLE vis_d0101 ADD COLUMN IF NOT EXISTS bez varchar(200);
