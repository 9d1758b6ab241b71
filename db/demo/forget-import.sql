-- Before the demo notices are staged afresh: the register rows that an earlier import made from these same notices
-- (marked imp_source 'VORLIN', imp_id = the notice's d_bts_id) go, with the rows that hang on them, because the next
-- import makes them again from the notices. The register file's rows and every other register row stay.
CREATE TEMP TABLE forgotten ON COMMIT DROP AS
SELECT d.id FROM vis_d0101 d
WHERE d.imp_source = 'VORLIN' AND d.imp_id IN (SELECT n.d_bts_id FROM csv_notices n);

DELETE FROM vis_d0303 WHERE d0101_id IN (SELECT id FROM forgotten);
DELETE FROM vis_d0105 WHERE d0101_id IN (SELECT id FROM forgotten);
DELETE FROM vis_d010103 WHERE d0101_id IN (SELECT id FROM forgotten);
DELETE FROM vis_d010102 WHERE d0101_id IN (SELECT id FROM forgotten);
DELETE FROM vis_d010101 WHERE d0101_id IN (SELECT id FROM forgotten);
CREATE TEMP TABLE forgotten_staff ON COMMIT DROP AS
SELECT s.id, s.d0102_id FROM vis_d010200 s WHERE s.d0101_id IN (SELECT id FROM forgotten);
DELETE FROM vis_d010200 WHERE id IN (SELECT id FROM forgotten_staff);
DELETE FROM vis_d0102 WHERE id IN (SELECT d0102_id FROM forgotten_staff);
DELETE FROM vis_d0101 WHERE id IN (SELECT id FROM forgotten);
