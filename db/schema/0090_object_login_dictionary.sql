-- What a standard form reads about its object and its user: the object's further columns (vis_s5200), the user's
-- client, password hash and selection flag (vis_s50), and the form dictionary (vis_s0141): per form and control
-- whether it is desired, mandatory, disabled or hidden, and the description of the field.
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS options_ext text;
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS maintable varchar(100);
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS mainalias varchar(100);
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS mainalias_le varchar(100);
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS relationen text;
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS helpfile varchar(500);
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS filter_dialogs text;

ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS s50_sid00 integer;
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS passwort varchar(100);
ALTER TABLE vis_s50 ADD COLUMN IF NOT EXISTS auswahl integer DEFAULT 0;
CREATE INDEX IF NOT EXISTS vis_s50_login ON vis_s50 (upper(code), s50_sid00);

CREATE TABLE IF NOT EXISTS vis_s0141 (
    sid           integer NOT NULL,
    form_name     varchar(100),
    ctrl_name     varchar(200),
    pflicht_modus integer DEFAULT 0,
    visible_modus integer DEFAULT 1,
    ctrl_caption  varchar(200),
    bem           text,
    deleted       integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_s0141_pk PRIMARY KEY (sid)
);
CREATE INDEX IF NOT EXISTS vis_s0141_form ON vis_s0141 (upper(form_name));
