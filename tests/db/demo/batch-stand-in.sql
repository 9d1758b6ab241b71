-- Stands in for the plug-in's batch run while the plug-in is not built: per open notice of the trade-register
-- interface, in the order of ins_date, the package calls the run makes, and the notice marked confirmed when the
-- package counted no error. Each notice is committed by itself, as in the run.
CREATE PROCEDURE pg_temp.confirm_staged_notices()
    LANGUAGE plpgsql AS $body$
DECLARE
    v_uc record;
    v_ok integer;
BEGIN
    PERFORM vorlin.set_mandant_fb((SELECT string_agg(fb, '' ORDER BY fb) FROM vis_a0101 WHERE skz = 6 AND deleted = 0));
    FOR v_uc IN SELECT uc.id, uc.d_bts_id
                FROM ein_d_usecase uc
                JOIN ein_d_protokoll prt ON prt.d_bts_id = uc.d_bts_id AND prt.deleted = 0
                WHERE uc.deleted = 0 AND prt.quelle = 'VORLIN'
                ORDER BY uc.ins_date LOOP
        PERFORM vorlin.insert_ein_d_fachbereich(v_uc.d_bts_id, -1);
        PERFORM vorlin.vorlincheck(tb_bez(t_bez(v_uc.d_bts_id)), 2);
        PERFORM vorlin.dublettenbtr(tb_bez(t_bez(v_uc.d_bts_id)));
        PERFORM vorlin.vorlincheck(tb_bez(t_bez(v_uc.d_bts_id)), 1);
        SELECT CASE WHEN prt.parameter LIKE '%VORLIN_DUBLETTE=1%' OR prt.parameter LIKE '%VORLIN_GEWERBENR2=1%'
                         OR prt.parameter LIKE '%VORLIN_GBI=1%' OR prt.korrektur_jn = 1 OR prt.d0101_id <> '-1'
                    THEN 0 ELSE 1 END
        INTO v_ok
        FROM ein_d_protokoll prt WHERE prt.d_bts_id = v_uc.d_bts_id AND prt.deleted = 0;
        IF v_ok = 1 THEN
            PERFORM vorlin.startusecasebyusecase_id(v_uc.id);
            IF vorlin.geterrcnt() = 0 THEN
                UPDATE ein_d_usecase SET deleted = -1, d0101_id = vorlin.getd0101_id() WHERE id = v_uc.id;
            END IF;
        END IF;
        COMMIT;
    END LOOP;
END
$body$;
CALL pg_temp.confirm_staged_notices();
