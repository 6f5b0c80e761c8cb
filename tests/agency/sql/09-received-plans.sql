-- Each service plan arrives once, as each assessment does: the program sends
-- the plan's own key, made once on that computer, with every plan; the server
-- keeps it unique, and PlanReceived tells the installation whether a plan is
-- already here under that key and whether it is the same plan (social
-- security number, last name, Medicaid number, start of the plan).
ALTER TABLE "TsvrmMloc"."dspfrmh1700" ADD COLUMN "sendkey" varchar(120);
ALTER TABLE "TsvrmMloc"."dspfrmh1700" ADD CONSTRAINT "dspfrmh1700_sendkey_key" UNIQUE ("sendkey");

-- Runs as its owner: the installation reads no rows, it only learns whether
-- what it already holds matches.
CREATE FUNCTION "TsvrmMloc"."PlanReceived"(sendkey text, ss text, lastname text, medicaid text, ispfrom text,
    OUT held boolean, OUT same_ss boolean, OUT same_lastname boolean, OUT same_medicaid boolean, OUT same_ispfrom boolean)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT * FROM (
        SELECT true,
               p."SS"::text IS NOT DISTINCT FROM NULLIF($2, ''),
               NULLIF(p."LAST_NAME", '') IS NOT DISTINCT FROM NULLIF($3, ''),
               p."MEDICAID"::text IS NOT DISTINCT FROM NULLIF($4, ''),
               p."ISP_FROM"::text IS NOT DISTINCT FROM NULLIF($5, '')
          FROM "TsvrmMloc"."dspfrmh1700" p WHERE p."sendkey" = $1
        UNION ALL
        SELECT false, false, false, false, false
    ) found ORDER BY 1 DESC LIMIT 1
$$;

REVOKE ALL ON FUNCTION "TsvrmMloc"."PlanReceived"(text, text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "TsvrmMloc"."PlanReceived"(text, text, text, text, text) TO tendrel_installation, agency_service;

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
