-- A report definition may carry a search code, by which windows open their detail report without knowing its SID
-- (the import wizard's "BEA_BT" and "BEA_BS").
ALTER TABLE vis_s1711
    ADD COLUMN IF NOT EXISTS suchb varchar(30);
