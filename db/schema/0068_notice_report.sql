-- The report of a staged trade notice (SID 18942001), which the import files as a document of the notice's
-- register establishment: the notice with its staged establishment, and as its detail the establishment's
-- business types. The data sets find the notice by the global parameter GloMain_ID, as a value.
INSERT INTO vis_s1711 (sid, s17_sid, code, bez, template) VALUES (18942001, 18942001, 'GEWERBEMELDUNG',
    'Gewerbemeldung', convert_to($tpl$<?xml version="1.0" encoding="UTF-8"?>
<report page-width="210" page-height="297" margin-left="20" margin-top="15" margin-right="15" margin-bottom="15">
  <band type="header" height="14">
    <text left="0" top="0" width="175" height="8" size="14" bold="true">Gewerbemeldung</text>
    <line x1="0" y1="11" x2="175" y2="11"/>
  </band>
  <band type="detail" height="42">
    <text left="0" top="0" width="45" height="6" bold="true">Meldung</text>
    <text left="45" top="0" width="130" height="6">[Meldung.USECASE] vom [Meldung.MELDEDATUM]</text>
    <text left="0" top="7" width="45" height="6" bold="true">Änderungsgrund</text>
    <text left="45" top="7" width="130" height="6">[Meldung.AEND_GRUND]</text>
    <text left="0" top="14" width="45" height="6" bold="true">Quelle</text>
    <text left="45" top="14" width="130" height="6">[Meldung.QUELLE] [Meldung.MELDEART]</text>
    <text left="0" top="21" width="45" height="6" bold="true">Betriebsstätte</text>
    <text left="45" top="21" width="130" height="6">[Meldung.BEZEICHNUNG]</text>
    <text left="0" top="28" width="45" height="6" bold="true">Bezirk</text>
    <text left="45" top="28" width="130" height="6">[Meldung.ZB]</text>
    <text left="0" top="36" width="175" height="6" bold="true">Betriebsarten</text>
    <band type="detail" pipeline="Betriebsarten" height="6">
      <text left="5" top="0" width="30" height="6">[Betriebsarten.CODE]</text>
      <text left="35" top="0" width="140" height="6">[Betriebsarten.BEZ]</text>
    </band>
  </band>
  <band type="footer" height="8">
    <text left="0" top="0" width="175" height="6" size="8" align="center">Seite [Page]</text>
  </band>
</report>
$tpl$, 'UTF8'))
ON CONFLICT (sid) DO UPDATE SET s17_sid = EXCLUDED.s17_sid, code = EXCLUDED.code, bez = EXCLUDED.bez,
    template = EXCLUDED.template;

INSERT INTO vis_s1710 (sid, s17_sid, code, bez, lfdnr, inaktiv, inhalt, params) VALUES
    (1894200101, 18942001, 'MELDUNG', 'Meldung', 1, 0,
     'select uc.id, uc.usecase, uc.aend_grund, to_char(uc.ins_date, ''DD.MM.YYYY HH24:MI'') meldedatum,
       bts.id bts_id, bts.bezeichnung, bts.zb, prt.quelle, prt.meldeart
  from ein_d_usecase uc
  join ein_d_betriebsstaette bts on bts.id = uc.d_bts_id
  left join ein_d_protokoll prt on prt.d_bts_id = uc.d_bts_id
 where uc.id = ::GetGloParam(GloMain_ID)::',
     'StandardFieldParams=0'),
    (1894200102, 18942001, 'BETRIEBSARTEN', 'Betriebsarten', 2, 0,
     'select ba.d_bts_id, ba.code, ba.bez
  from ein_d_betriebsart ba
 where ba.d_bts_id in (select uc.d_bts_id from ein_d_usecase uc where uc.id = ::GetGloParam(GloMain_ID)::)
 order by ba.haupt desc, ba.code',
     'StandardFieldParams=0' || chr(13) || chr(10) || 'mastersource=0' || chr(13) || chr(10)
     || 'masterfields=BTS_ID' || chr(13) || chr(10) || 'indexfields=D_BTS_ID')
ON CONFLICT (sid) DO UPDATE SET s17_sid = EXCLUDED.s17_sid, code = EXCLUDED.code, bez = EXCLUDED.bez,
    lfdnr = EXCLUDED.lfdnr, inaktiv = EXCLUDED.inaktiv, inhalt = EXCLUDED.inhalt, params = EXCLUDED.params;
