-- The client responsible for a district: among the clients (vis_s50 SKZ 1) with a district assignment that covers
-- it and one of the supervising departments, the one covering the fewest districts, ties to the lowest code. In
-- plpgsql so that its plan is kept per session: the checks of a batch ask for it once per notice.
CREATE OR REPLACE FUNCTION vorlin.responsible_client(p_zb varchar) RETURNS varchar
    LANGUAGE plpgsql STABLE AS $body$
BEGIN
    RETURN (SELECT s50.code FROM vis_s50 s50
             WHERE s50.skz = 1 AND s50.deleted = 0
               AND EXISTS (SELECT 1 FROM vis_s5002 s5002
                             JOIN glo_a25 a25_z ON a25_z.sid = s5002.a25_sid AND a25_z.deleted = 0
                             JOIN glo_a25 a25 ON a25.zb LIKE a25_z.zb || '%' AND a25.deleted = 0 AND a25.kat <= 5
                            WHERE s5002.s50_sid = s50.sid AND s5002.al > 2 AND s5002.deleted = 0
                              AND a25.code = p_zb)
               AND EXISTS (SELECT 1 FROM vis_s5004 s5004
                             JOIN vis_a0101 a0101_06 ON a0101_06.sid = s5004.a0101_sid AND a0101_06.deleted > -2
                            WHERE s5004.s50_sid = s50.sid AND s5004.al > 2 AND s5004.deleted > -2
                              AND a0101_06.fb IN ('D', 'P', 'T', 'U', 'H', 'F'))
             ORDER BY (SELECT count(*) FROM vis_s5002 s5002
                         JOIN glo_a25 a25_z ON a25_z.sid = s5002.a25_sid AND a25_z.deleted = 0
                         JOIN glo_a25 a25 ON a25.zb LIKE a25_z.zb || '%' AND a25.deleted = 0 AND a25.kat <= 5
                        WHERE s5002.s50_sid = s50.sid AND s5002.al > 2 AND s5002.deleted = 0), s50.code
             FETCH FIRST 1 ROWS ONLY);
END
$body$;
