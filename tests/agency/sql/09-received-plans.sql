-- Each service plan arrives once, as each assessment does: the program sends
-- the plan's own key, made once on that computer, with every plan; the server
-- keeps it unique, and PlanReceived tells the installation whether a plan is
-- already here under that key and which of the fields it is about to send hold
-- something else here, as AssessmentReceived does.
ALTER TABLE "TsvrmMloc"."dspfrmh1700" ADD COLUMN "sendkey" varchar(120);
ALTER TABLE "TsvrmMloc"."dspfrmh1700" ADD CONSTRAINT "dspfrmh1700_sendkey_key" UNIQUE ("sendkey");

CREATE FUNCTION "TsvrmMloc"."PlanReceived"(sendkey text, sent jsonb)
    RETURNS TABLE (held boolean, differing text)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT * FROM "TsvrmMloc"."sent_differences"(
        (SELECT to_jsonb(p) FROM "TsvrmMloc"."dspfrmh1700" p WHERE p."sendkey" = $1),
        to_jsonb(jsonb_populate_record(NULL::"TsvrmMloc"."dspfrmh1700", $2)),
        $2)
$$;

REVOKE ALL ON FUNCTION "TsvrmMloc"."PlanReceived"(text, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "TsvrmMloc"."PlanReceived"(text, jsonb) TO tendrel_installation, agency_service;

-- The tests' faults on a service plan: a plan whose last name is a marker of
-- "test_faults" with the fault 'refuse' is refused as it is inserted.
CREATE FUNCTION "TsvrmMloc"."test_plan_fault"() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM "TsvrmMloc"."test_faults" WHERE "marker" = NEW."LAST_NAME" AND "fault" = 'refuse') THEN
        RAISE EXCEPTION 'The agency does not take this service plan.' USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END
$$;
REVOKE ALL ON FUNCTION "TsvrmMloc"."test_plan_fault"() FROM PUBLIC;

CREATE TRIGGER "test_plan_fault_at_insert" BEFORE INSERT ON "TsvrmMloc"."dspfrmh1700"
    FOR EACH ROW EXECUTE FUNCTION "TsvrmMloc"."test_plan_fault"();
