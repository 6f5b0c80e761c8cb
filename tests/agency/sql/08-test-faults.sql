-- Faults the tests make the server commit on an assessment: a row whose first
-- name (A0500A) is a marker listed here is refused as it is inserted, or its
-- connection is lost as it is inserted or as its transaction commits. The
-- backend ends itself and waits to be ended, so nothing of the transaction is
-- committed; or its insert is slow; or, inserted outside a transaction, the
-- answer that it was inserted comes at once and the commit that ends the
-- answer is refused once the test lets it go on: the commit waits for the
-- advisory lock "TsvrmMloc"."late_refusal_lock"(marker), which the test holds
-- from before the insert until it has seen the wait. Only the agency's own
-- role may list markers; with no marker the triggers do nothing.
CREATE TABLE "TsvrmMloc"."test_faults" (
    "marker" varchar(25) PRIMARY KEY,
    "fault" text NOT NULL CHECK ("fault" IN ('refuse', 'drop_at_insert', 'drop_at_commit', 'slow_insert', 'late_refusal'))
);
GRANT SELECT, INSERT, UPDATE, DELETE ON "TsvrmMloc"."test_faults" TO agency_service;

-- The advisory lock a late refusal waits for, by its marker.
CREATE FUNCTION "TsvrmMloc"."late_refusal_lock"(marker text) RETURNS bigint
    LANGUAGE sql IMMUTABLE
    RETURN hashtextextended('late_refusal:' || marker, 0);
REVOKE ALL ON FUNCTION "TsvrmMloc"."late_refusal_lock"(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "TsvrmMloc"."late_refusal_lock"(text) TO agency_service;

CREATE FUNCTION "TsvrmMloc"."test_fault"() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    wanted text;
BEGIN
    SELECT "fault" INTO wanted FROM "TsvrmMloc"."test_faults" WHERE "marker" = NEW."A0500A";
    IF wanted = 'refuse' AND TG_WHEN = 'BEFORE' THEN
        RAISE EXCEPTION 'The agency does not take this assessment.' USING ERRCODE = 'check_violation';
    END IF;
    IF wanted = 'slow_insert' AND TG_WHEN = 'BEFORE' THEN
        PERFORM pg_sleep(20);
    END IF;
    IF wanted = 'late_refusal' AND TG_WHEN = 'AFTER' THEN
        -- A notice is sent at once, and with it the insert's answer.
        RAISE NOTICE 'The agency is checking the assessment.';
        PERFORM pg_advisory_xact_lock("TsvrmMloc"."late_refusal_lock"(NEW."A0500A"));
        RAISE EXCEPTION 'The agency does not take this assessment.' USING ERRCODE = 'check_violation';
    END IF;
    IF (wanted = 'drop_at_insert' AND TG_WHEN = 'BEFORE') OR (wanted = 'drop_at_commit' AND TG_WHEN = 'AFTER') THEN
        PERFORM pg_terminate_backend(pg_backend_pid());
        PERFORM pg_sleep(30);
    END IF;
    RETURN NEW;
END
$$;
REVOKE ALL ON FUNCTION "TsvrmMloc"."test_fault"() FROM PUBLIC;

CREATE TRIGGER "test_fault_at_insert" BEFORE INSERT ON "TsvrmMloc"."dspMloc"
    FOR EACH ROW EXECUTE FUNCTION "TsvrmMloc"."test_fault"();
CREATE CONSTRAINT TRIGGER "test_fault_at_commit" AFTER INSERT ON "TsvrmMloc"."dspMloc"
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION "TsvrmMloc"."test_fault"();
