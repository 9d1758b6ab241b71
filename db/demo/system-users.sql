-- The demo's system client with its system group and super-admin (log-in name ADMIN, password "admin"), the
-- client and user that the global parameters GloDBAMandant and GloDBAUser name. Without them nobody can log in.
INSERT INTO vis_s50 (sid, id, code, bez, skz, s50_sid00, s50_sid0, passwort, deleted) VALUES
    (1, 'S50-1', 'SYSTEM', 'System', 1, NULL, NULL, NULL, 0),
    (2, 'S50-2', 'SYSTEM', 'Systemgruppe', 2, 1, NULL, NULL, 0),
    (3, 'S50-3', 'ADMIN', 'Super-Admin', 3, 1, 2, upper(md5('ADMIN')), 0)
ON CONFLICT (sid) DO NOTHING;
