-- Execution plans as Oracle's EXPLAIN PLAN leaves them: one row per step, the statement itself as the row with id
-- 0, each step under its parent_id and numbered among its siblings by position. The session sends
-- "EXPLAIN PLAN SET statement_id = '<id>' FOR <statement>" as a call of explain_plan_into.
CREATE TABLE IF NOT EXISTS plan_table (
    statement_id      varchar(30),
    timestamp         timestamp(0),
    operation         varchar(100),
    options           varchar(255),
    object_name       varchar(128),
    object_type       varchar(30),
    id                integer,
    parent_id         integer,
    depth             integer,
    position          integer,
    cost              bigint,
    cardinality       bigint,
    bytes             bigint,
    access_predicates varchar(4000),
    filter_predicates varchar(4000)
);

CREATE INDEX IF NOT EXISTS plan_table_statement ON plan_table (statement_id, id);

-- One node of the server's JSON plan and the nodes below it, numbered in pre-order from p_id; answers the next
-- free number.
CREATE OR REPLACE FUNCTION explain_plan_node(
    p_statement_id varchar, p_node json, p_id integer, p_parent_id integer, p_depth integer, p_position integer)
RETURNS integer LANGUAGE plpgsql AS $body$
DECLARE
    v_next  integer := p_id + 1;
    v_child json;
    v_pos   integer := 0;
BEGIN
    INSERT INTO plan_table (statement_id, timestamp, operation, options, object_name, object_type, id, parent_id,
                            depth, position, cost, cardinality, bytes, access_predicates, filter_predicates)
    VALUES (p_statement_id, localtimestamp(0), upper(p_node->>'Node Type'),
            upper(coalesce(p_node->>'Join Type', p_node->>'Strategy')),
            coalesce(p_node->>'Index Name', p_node->>'Relation Name'),
            CASE WHEN p_node->>'Index Name' IS NOT NULL THEN 'INDEX'
                 WHEN p_node->>'Relation Name' IS NOT NULL THEN 'TABLE' END,
            p_id, p_parent_id, p_depth, p_position, ceil((p_node->>'Total Cost')::numeric),
            (p_node->>'Plan Rows')::bigint, (p_node->>'Plan Rows')::bigint * (p_node->>'Plan Width')::bigint,
            left(coalesce(p_node->>'Index Cond', p_node->>'Hash Cond', p_node->>'Merge Cond',
                          p_node->>'Recheck Cond'), 4000),
            left(coalesce(p_node->>'Filter', p_node->>'Join Filter'), 4000));
    FOR v_child IN SELECT json_array_elements(coalesce(p_node->'Plans', '[]'::json)) LOOP
        v_pos := v_pos + 1;
        v_next := explain_plan_node(p_statement_id, v_child, v_next, p_id, p_depth + 1, v_pos);
    END LOOP;
    RETURN v_next;
END
$body$;

-- The plan of p_sql (PostgreSQL's form, without bind parameters) under p_statement_id; the statement is planned,
-- never run. A cursor takes one statement only: EXECUTE would run every statement after the first one.
CREATE OR REPLACE PROCEDURE explain_plan_into(p_statement_id varchar, p_sql text)
LANGUAGE plpgsql AS $body$
DECLARE
    v_plan   json;
    v_top    json;
    v_cursor refcursor;
BEGIN
    OPEN v_cursor FOR EXECUTE 'EXPLAIN (FORMAT JSON) ' || p_sql;
    FETCH v_cursor INTO v_plan;
    CLOSE v_cursor;
    v_top := v_plan->0->'Plan';
    INSERT INTO plan_table (statement_id, timestamp, operation, id, depth, position, cost, cardinality, bytes)
    VALUES (p_statement_id, localtimestamp(0), upper(substring(p_sql FROM '^\s*(\w+)')) || ' STATEMENT', 0, 0, 0,
            ceil((v_top->>'Total Cost')::numeric), (v_top->>'Plan Rows')::bigint,
            (v_top->>'Plan Rows')::bigint * (v_top->>'Plan Width')::bigint);
    PERFORM explain_plan_node(p_statement_id, v_top, 1, 0, 1, 1);
END
$body$;
