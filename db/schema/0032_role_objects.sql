-- The objects of the menu (vis_s5200), their assignment to roles (vis_s5201) and the standard objects, those
-- assigned to no role (vis_vs5200_std).
CREATE TABLE IF NOT EXISTS vis_s5200 (
    sid     integer NOT NULL,
    code    varchar(100),
    bez     varchar(200),
    deleted integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_s5200_pk PRIMARY KEY (sid)
);
CREATE INDEX IF NOT EXISTS vis_s5200_code ON vis_s5200 (code);

CREATE TABLE IF NOT EXISTS vis_s5201 (
    id        varchar(32) NOT NULL,
    s5200_sid integer,
    s52_sid   integer,
    deleted   integer DEFAULT 0 NOT NULL,
    CONSTRAINT vis_s5201_pk PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS vis_s5201_object ON vis_s5201 (s5200_sid, s52_sid);

CREATE OR REPLACE VIEW vis_vs5200_std AS
    SELECT o.sid, o.code, o.bez, o.deleted
      FROM vis_s5200 o
     WHERE NOT EXISTS (SELECT NULL FROM vis_s5201 r WHERE r.s5200_sid = o.sid AND r.deleted = 0);
