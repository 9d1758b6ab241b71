-- The selections of the trade-notice import: the business-type catalogue (A010108, the wizard's "Betriebsart
-- zuordnen") and the supervision districts (A0150, the wizard's districts page and the district dialog of a run of
-- several notices). The callers add the conditions of the notice (departments, client) and take the result fields
-- they name: sid, code, bez and the catalogue type's department letters fachb; sid and bez of a district. A
-- definition the installation keeps under the same code stays; these rows are brought up to date on every run.
INSERT INTO vis_s0104 (sid, code, bez, mc_params, mc_refsql, coden, upd_date, deleted)
SELECT d.sid, d.code, d.bez, d.mc_params, d.mc_refsql, '1', DATE '2026-12-15', 0
FROM (VALUES
    (18942101, 'A010108', 'Betriebsarten',
     'RefTableName=vis_a010108' || chr(13) || chr(10) || 'RefTableAlias=a010108' || chr(13) || chr(10)
     || 'RefKeyField=SID' || chr(13) || chr(10) || 'SearchField=BEZ' || chr(13) || chr(10)
     || 'FieldList=CODE;BEZ;FACHB' || chr(13) || chr(10)
     || 'ColumnLabelList=Code;Betriebsart;Fachbereiche' || chr(13) || chr(10)
     || 'ColumnWidthList=80;420;100' || chr(13) || chr(10) || 'NumSearchable=1' || chr(13) || chr(10)
     || 'ForceDialog=1' || chr(13) || chr(10) || 'Title=Betriebsart auswählen',
     'SELECT a010108.sid, a010108.code, a010108.bez, a010108.fb fachb' || chr(13) || chr(10)
     || '  FROM vis_a010108 a010108' || chr(13) || chr(10) || ' WHERE a010108.deleted = 0'),
    (18942102, 'A0150', 'Überwachungsbezirke',
     'RefTableName=vis_a0150' || chr(13) || chr(10) || 'RefTableAlias=a0150' || chr(13) || chr(10)
     || 'RefKeyField=SID' || chr(13) || chr(10) || 'SearchField=BEZ' || chr(13) || chr(10)
     || 'FieldList=CODE;BEZ' || chr(13) || chr(10) || 'ColumnLabelList=Code;Überwachungsbezirk' || chr(13) || chr(10)
     || 'ColumnWidthList=80;320' || chr(13) || chr(10) || 'ForceDialog=1' || chr(13) || chr(10)
     || 'Title=Überwachungsbezirk auswählen',
     NULL)
) AS d (sid, code, bez, mc_params, mc_refsql)
WHERE NOT EXISTS (SELECT 1 FROM vis_s0104 x WHERE upper(x.code) = d.code AND x.sid <> d.sid)
ON CONFLICT (sid) DO UPDATE SET code = EXCLUDED.code, bez = EXCLUDED.bez, mc_params = EXCLUDED.mc_params,
    mc_refsql = EXCLUDED.mc_refsql, coden = EXCLUDED.coden, upd_date = EXCLUDED.upd_date, deleted = 0;
