-- The report of a staged trade notice (SID 18942001), which the import files as a document of the notice's
-- register establishment: the notice with its staged establishment, and as its detail the establishment's
-- business types, in the clerk's words: the kind of notice, the reason of change and the source as texts, each
-- business type's code and name on one line, the district by its community's name (the staged establishment's, else
-- that of the register establishment the notice was matched with); a code without a text is shown as it is. The
-- data sets find the notice by the global parameter GloMain_ID, as a value. One protocol row of the establishment
-- counts, the current one before a dropped or rejected one: each further row would repeat the notice.
INSERT INTO vis_s1711 (sid, s17_sid, code, bez, template) VALUES (18942001, 18942001, 'GEWERBEMELDUNG',
    'Gewerbemeldung', convert_to($tpl$<?xml version="1.0" encoding="UTF-8"?>
<report page-width="210" page-height="297" margin-left="20" margin-top="15" margin-right="15" margin-bottom="15">
  <band type="header" height="14">
    <text left="0" top="0" width="175" height="8" size="14" bold="true">Gewerbemeldung</text>
    <line x1="0" y1="11" x2="175" y2="11"/>
  </band>
  <band type="detail" height="42">
    <text left="0" top="0" width="45" height="6" bold="true">Meldung</text>
    <text left="45" top="0" width="130" height="6">[Meldung.MELDUNG] vom [Meldung.MELDEDATUM]</text>
    <text left="0" top="7" width="45" height="6" bold="true">Änderungsgrund</text>
    <text left="45" top="7" width="130" height="6">[Meldung.GRUND]</text>
    <text left="0" top="14" width="45" height="6" bold="true">Quelle</text>
    <text left="45" top="14" width="130" height="6">[Meldung.HERKUNFT]</text>
    <text left="0" top="21" width="45" height="6" bold="true">Betriebsstätte</text>
    <text left="45" top="21" width="130" height="6">[Meldung.BEZEICHNUNG]</text>
    <text left="0" top="28" width="45" height="6" bold="true">Bezirk</text>
    <text left="45" top="28" width="130" height="6">[Meldung.BEZIRK]</text>
    <text left="0" top="36" width="175" height="6" bold="true">Betriebsarten</text>
    <band type="detail" pipeline="Betriebsarten" height="6">
      <text left="45" top="0" width="130" height="6">[Betriebsarten.BETRIEBSART]</text>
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
       case upper(uc.usecase)
         when ''ANMELD_BS'' then ''Anmeldung einer Betriebsstätte''
         when ''ANMELD_BTR'' then ''Anmeldung eines Betreibers''
         when ''DUBLETTE_BTR'' then ''Mögliche Dublette eines Betreibers''
         when ''DUBLETTE_BTS'' then ''Mögliche Dublette einer Betriebsstätte''
         when ''BTYP_DEA'' then ''Abmeldung einer Betriebsart''
         else uc.usecase end meldung,
       case when uc.aend_grund like ''01%'' then ''Neuanmeldung ('' || uc.aend_grund || '')''
            when uc.aend_grund like ''03%'' then ''Abmeldung ('' || uc.aend_grund || '')''
            else uc.aend_grund end grund,
       concat_ws('' '',
         case upper(prt.meldeart)
           when ''GA'' then ''Gewerbeanmeldung''
           when ''GU'' then ''Gewerbeummeldung''
           when ''GAB'' then ''Gewerbeabmeldung''
           else prt.meldeart end,
         case when prt.quelle is not null then ''über die Schnittstelle '' || prt.quelle end) herkunft,
       bts.id bts_id, bts.bezeichnung, coalesce(bts.zb, reg.zb) zb,
       coalesce((select a25.bez || '' ('' || a25.code || '')'' from glo_a25 a25
                  where a25.code = coalesce(bts.zb, reg.zb) and a25.deleted = 0 order by a25.sid limit 1),
                coalesce(bts.zb, reg.zb)) bezirk
  from ein_d_usecase uc
  join ein_d_betriebsstaette bts on bts.id = uc.d_bts_id
  left join ein_d_protokoll prt on prt.id = (select p.id from ein_d_protokoll p where p.d_bts_id = uc.d_bts_id
                                            order by case when p.deleted = 0 then 0 else 1 end, p.ins_date desc, p.id
                                            limit 1)
  left join vis_d0101 reg on reg.id = uc.d0101_id
 where uc.id = ::GetGloParam(GloMain_ID)::',
     'StandardFieldParams=0'),
    (1894200102, 18942001, 'BETRIEBSARTEN', 'Betriebsarten', 2, 0,
     'select ba.d_bts_id, ba.code,
       concat_ws('' '', coalesce(ba.code, ba.scope),
                 coalesce((select cat.bez from vis_a010108 cat
                            where cat.code = ba.code and cat.deleted = 0 order by cat.sid limit 1),
                          ba.lbez, ba.bez)) betriebsart
  from ein_d_betriebsart ba
 where ba.d_bts_id in (select uc.d_bts_id from ein_d_usecase uc where uc.id = ::GetGloParam(GloMain_ID)::)
 order by ba.haupt desc, ba.code',
     'StandardFieldParams=0' || chr(13) || chr(10) || 'mastersource=0' || chr(13) || chr(10)
     || 'masterfields=BTS_ID' || chr(13) || chr(10) || 'indexfields=D_BTS_ID')
ON CONFLICT (sid) DO UPDATE SET s17_sid = EXCLUDED.s17_sid, code = EXCLUDED.code, bez = EXCLUDED.bez,
    lfdnr = EXCLUDED.lfdnr, inaktiv = EXCLUDED.inaktiv, inhalt = EXCLUDED.inhalt, params = EXCLUDED.params;
