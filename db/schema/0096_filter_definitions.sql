-- Filter definitions are rows of vis_s5010 with skz 10 (beside the users' saved layouts): params holds the
-- definition's params text, layout its layout text. They are read with the system filters of a table with SID, so
-- a definition counts while its sid is not negative.
ALTER TABLE vis_s5010 ADD COLUMN IF NOT EXISTS params text;
ALTER TABLE vis_s5010 ADD COLUMN IF NOT EXISTS sid integer;
CREATE INDEX IF NOT EXISTS vis_s5010_filter_code ON vis_s5010 (skz, upper(code));
