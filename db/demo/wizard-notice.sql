-- After the demo notices are staged: what the import wizard needs to show every page of one demo notice
-- (scripts/screens takes its pictures). The notice DB00000574 (Restaurant Grüner Baum, Flensburg) comes from the
-- operator Koch Handel GbR of the register, which has three establishments; the register also holds the restaurant
-- a second time, entered without operator. The notice brings a business type without catalogue code besides its
-- catalogued one; the catalogue gets the departments and districts a clerk assigns. The demo's clerk works in these
-- departments and districts (db/demo/host-session, host_clerk). The duplicate search, which the
-- confirmation runs before the wizard, finds the operator and the restaurant. Runs again on every staging.

INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb, fb) VALUES
    (601, 6, 'LM', 'Lebensmittelüberwachung', 'LM', 'D'),
    (602, 6, 'VET', 'Veterinärwesen', 'Vet', 'H')
ON CONFLICT (sid) DO NOTHING;

-- The business types of the demo's trades with their names and departments, so that the wizard's catalogue
-- selection offers a clerk of a department its types; names a person gave stay.
UPDATE vis_a010108 cat
SET bez = t.bez, fb = t.fb
FROM (VALUES ('0101', 'Bäckerei', 'D'), ('0102', 'Konditorei', 'D'), ('0103', 'Metzgerei', 'DH'),
             ('0201', 'Gaststätte', 'D'), ('0202', 'Café', 'D'), ('0203', 'Imbiss', 'D'), ('0204', 'Pizzeria', 'D'),
             ('0205', 'Restaurant', 'D'), ('0206', 'Eiscafé', 'D'), ('0301', 'Kiosk', 'D'),
             ('0302', 'Getränkehandel', 'D'), ('0303', 'Feinkost', 'D'), ('0304', 'Obst und Gemüse', 'D'),
             ('0305', 'Hofladen', 'DH'), ('0306', 'Weinhandlung', 'D')) AS t (code, bez, fb)
WHERE cat.code = t.code AND cat.bez = 'Betriebsart ' || cat.code;

-- The communities of the register's district keys, with their vehicle letters, which the code of an establishment
-- that the import makes begins with.
INSERT INTO glo_a25 (sid, code, zb, bez, kfz_kz, kat) VALUES
    (9001, '01', '01', 'Schleswig-Holstein', NULL, 1),
    (9002, '01001', '01001', 'Flensburg', 'FL', 3),
    (9003, '01055', '01055', 'Ostholstein', 'OH', 3),
    (9004, '01058', '01058', 'Rendsburg-Eckernförde', 'RD', 3)
ON CONFLICT (sid) DO UPDATE SET code = EXCLUDED.code, zb = EXCLUDED.zb, bez = EXCLUDED.bez, kfz_kz = EXCLUDED.kfz_kz,
    kat = EXCLUDED.kat;

INSERT INTO vis_a0150 (sid, code, bez, fb) VALUES
    (1, 'FL-N', 'Flensburg Nord', '%'),
    (2, 'FL-S', 'Flensburg Süd', '%')
ON CONFLICT (sid) DO NOTHING;

-- The establishments the wizard lists lie in the user's districts: the district key of their town.
UPDATE vis_d0101 d
SET zb = k.zb
FROM (VALUES ('Flensburg', '01001'), ('Eutin', '01055'), ('Rendsburg', '01058')) AS k (ort, zb)
WHERE d.ort = k.ort AND d.d0101_id3 = 'BTR00000015' AND d.zb IS NULL;

-- The notice's establishment lies in Flensburg: what the import makes of it gets that district (and its letters).
UPDATE ein_d_betriebsstaette SET zb = '01001' WHERE id = 'DB00000574' AND zb IS NULL;

INSERT INTO vis_d0101 (id, skz, bezeichnung, strasse, hausnr, plz, ort, zb, gueltig_von)
VALUES ('BTS00009001', 1, 'Restaurant Grüner Baum', 'Holstenstraße', '20', '24937', 'Flensburg', '01001',
        DATE '2011-05-01')
ON CONFLICT (id) DO NOTHING;
INSERT INTO vis_d010101 (d0101_id, a010108_sid, angemeldet, hauptn, aktiv)
SELECT 'BTS00009001', cat.sid, DATE '2011-05-01', 1, 1
FROM vis_a010108 cat
WHERE cat.code = '0205' AND cat.deleted = 0
  AND NOT EXISTS (SELECT 1 FROM vis_d010101 x WHERE x.d0101_id = 'BTS00009001');

INSERT INTO ein_d_betriebsart (d_bts_id, art, code, bez, fachbereich, scope, haupt, gueltig_von)
SELECT bts.id, 'WZG012008', NULL, 'Ausschank von Getränken', 'D', '56.30.0', 0, bts.gueltig_von
FROM ein_d_betriebsstaette bts
WHERE bts.id = 'DB00000574'
  AND NOT EXISTS (SELECT 1 FROM ein_d_betriebsart x WHERE x.d_bts_id = bts.id AND x.code IS NULL);
