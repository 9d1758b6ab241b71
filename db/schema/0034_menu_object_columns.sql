-- What forms read of an object (vis_s5200) and of its menu entry in a role (vis_s5201) when they open it: the
-- library, options, links and report of the object; the key, basic and edit filters of the menu entry.
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS dllname varchar(200);
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS options text;
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS links text;
ALTER TABLE vis_s5200 ADD COLUMN IF NOT EXISTS s17_sid integer;

ALTER TABLE vis_s5201 ADD COLUMN IF NOT EXISTS sid integer;
ALTER TABLE vis_s5201 ADD COLUMN IF NOT EXISTS filter_basic varchar(4000);
ALTER TABLE vis_s5201 ADD COLUMN IF NOT EXISTS filter_edit varchar(4000);
