-- Per notice, in file order: the use case, the establishment and the operator the duplicate search proposes.
SELECT n.uc_id,
       (SELECT c.d0101_id FROM vorlin.bts_candidates(n.d_bts_id) c LIMIT 1),
       (SELECT c.d0101_id FROM vorlin.btr_candidates(n.d_bts_id) c LIMIT 1)
FROM csv_notices n
ORDER BY n.line;
