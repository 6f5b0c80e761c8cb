-- Each service plan arrives once, as each assessment does: the program sends a
-- key of its own with every plan (installation, local key, Medicaid number and
-- start of the plan), the server keeps it unique, and PlanReceived tells the
-- installation whether its plan is already here.
ALTER TABLE "TsvrmMloc"."dspfrmh1700" ADD COLUMN "sendkey" varchar(120);
ALTER TABLE "TsvrmMloc"."dspfrmh1700" ADD CONSTRAINT "dspfrmh1700_sendkey_key" UNIQUE ("sendkey");

-- Runs as its owner: the installation reads no rows, it only learns about its own key.
CREATE FUNCTION "TsvrmMloc"."PlanReceived"(sendkey text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$ SELECT EXISTS (SELECT 1 FROM "TsvrmMloc"."dspfrmh1700" WHERE "sendkey" = $1) $$;

REVOKE ALL ON FUNCTION "TsvrmMloc"."PlanReceived"(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "TsvrmMloc"."PlanReceived"(text) TO tendrel_installation, agency_service;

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
