-- Each assessment arrives once. The program sends with every assessment a key
-- of its own (installation, local key, day of creation); the server keeps it
-- unique, and AssessmentReceived tells the installation whether its assessment
-- is already here, so an interrupted send that did reach the server is not
-- stored a second time when the nurse sends again.
ALTER TABLE "TsvrmMloc"."dspMloc" ADD COLUMN "sendkey" varchar(120);
ALTER TABLE "TsvrmMloc"."dspMloc" ADD CONSTRAINT "dspMloc_sendkey_key" UNIQUE ("sendkey");

-- Runs as its owner: the installation reads no rows, it only learns about its own key.
CREATE FUNCTION "TsvrmMloc"."AssessmentReceived"(sendkey text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$ SELECT EXISTS (SELECT 1 FROM "TsvrmMloc"."dspMloc" WHERE "sendkey" = $1) $$;

REVOKE ALL ON FUNCTION "TsvrmMloc"."AssessmentReceived"(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "TsvrmMloc"."AssessmentReceived"(text) TO tendrel_installation, agency_service;
