-- The notices whose notified texts the staging columns hold only in part (load.sql keeps as much as fits), one line
-- each: file line (the header is line 1), use case, column, the characters kept and the characters given.
SELECT format('line %s (%s): %s kept to %s of %s characters', n.line + 1, n.uc_id, v.name, v.width,
              char_length(v.value))
FROM csv_notices n
CROSS JOIN LATERAL (VALUES ('btr_rechtsform', n.btr_rechtsform, 30), ('betriebsart', n.betriebsart, 2000))
    AS v (name, value, width)
WHERE char_length(v.value) > v.width
ORDER BY n.line, v.name;
