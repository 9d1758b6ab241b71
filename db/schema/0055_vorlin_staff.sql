-- The staff of a notice against the register staff of an operator (its own staff and its establishments'): a
-- person matches by name (order and spelling of umlauts aside) and, when both are known, by birth date.
CREATE OR REPLACE FUNCTION vorlin.getd0102dubl(pbts_id varchar, pd0101_id varchar)
    RETURNS TABLE (d010200_id varchar, prs_id varchar, prs_bez varchar)
    LANGUAGE sql STABLE AS $$
    SELECT (SELECT CAST(s.id AS varchar)
            FROM vis_d010200 s
            JOIN vis_d0102 r ON r.id = s.d0102_id AND r.deleted = 0
            WHERE s.deleted = 0
              AND s.d0101_id IN (SELECT pd0101_id
                                 UNION ALL
                                 SELECT d.id FROM vis_d0101 d WHERE d.d0101_id3 = pd0101_id AND d.deleted = 0)
              AND vorlin.party_key('N', NULL, r.vorname, r.name) = vorlin.party_key('N', NULL, p.vorname, p.name)
              AND (r.geburtsdatum IS NULL OR p.geburtsdatum IS NULL
                   OR CAST(r.geburtsdatum AS date) = CAST(p.geburtsdatum AS date))
            ORDER BY s.id
            LIMIT 1),
           CAST(p.pers_id AS varchar),
           CAST(concat_ws(' ', concat_ws(', ', p.name, p.vorname),
                          '(Geb.-Datum: ' || to_char(p.geburtsdatum, 'dd.mm.yyyy') || ')') AS varchar)
    FROM vorlin.notice_party p
    WHERE p.d_bts_id = pbts_id AND p.typ NOT IN (vorlin.const_betreiber(), vorlin.const_vertreter())
    ORDER BY p.name, p.vorname, p.pers_id
$$;
