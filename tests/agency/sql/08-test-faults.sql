-- Faults the tests make the server commit on an assessment: a row whose first
-- name (A0500A) is a marker listed here is refused as it is inserted, or its
-- connection is lost as it is inserted or as its transaction commits. The
-- backend ends itself and waits to be ended, so nothing of the transaction is
-- committed; or its insert is slow; or, inserted outside a transaction, the
-- answer that it was inserted comes at once and the commit that ends the
-- answer is refused seconds later. Only the agency's own role may list markers; with no marker the
-- triggers do nothing.
CREATE TABLE "TsvrmMloc"."test_faults" (
    "marker" varchar(25) PRIMARY KEY,
    "fault" text NOT NULL CHECK ("fault" IN ('refuse', 'drop_at_insert', 'drop_at_commit', 'slow_insert', 'late_refusal'))
);
GRANT SELECT, INSERT, UPDATE, DELETE ON "TsvrmMloc"."test_faults" TO agency_service;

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
        PERFORM pg_sleep(5);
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
