-- The demo's system client with its system group and super-admin (log-in name ADMIN, password "admin"), the
-- client and user that the global parameters GloDBAMandant and GloDBAUser name (the host's config.ini, [Login]
-- DBAMandant and DBAUser). Without them nobody can log in. The client AMT, key -1, is the one of the catalogues
-- every client shares: the demo's clerk works in it (db/demo/host-session).
INSERT INTO vis_s50 (sid, id, code, bez, skz, s50_sid00, s50_sid0, passwort, deleted) VALUES
    (1, 'S50-1', 'SYSTEM', 'System', 1, NULL, NULL, NULL, 0),
    (2, 'S50-2', 'SYSTEM', 'Systemgruppe', 2, 1, NULL, NULL, 0),
    (3, 'S50-3', 'ADMIN', 'Super-Admin', 3, 1, 2, upper(md5('ADMIN')), 0),
    (-1, 'S50-AMT', 'AMT', 'Aufsichtsamt', 1, NULL, NULL, NULL, 0)
ON CONFLICT (sid) DO NOTHING;
