-- Each assessment arrives once. The program gives every assessment a key of
-- its own, made once on that computer, and sends it with the assessment; the
-- server keeps it unique. AssessmentReceived tells the installation whether an
-- assessment is already here under its key and, item by item, whether it is
-- the same assessment (social security number, last name, A2300, A0310A), so
-- an interrupted send that did reach the server is not stored a second time,
-- and a key that names another assessment is never taken as "sent".
ALTER TABLE "TsvrmMloc"."dspMloc" ADD COLUMN "sendkey" varchar(120);
ALTER TABLE "TsvrmMloc"."dspMloc" ADD CONSTRAINT "dspMloc_sendkey_key" UNIQUE ("sendkey");

-- Runs as its owner: the installation reads no rows, it only learns whether
-- what it already holds matches.
CREATE FUNCTION "TsvrmMloc"."AssessmentReceived"(sendkey text, ssn text, lastname text, a2300 text, a0310a text,
    OUT held boolean, OUT same_ssn boolean, OUT same_lastname boolean, OUT same_a2300 boolean, OUT same_a0310a boolean)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT * FROM (
        SELECT true,
               NULLIF(m."A0600A", '') IS NOT DISTINCT FROM NULLIF($2, ''),
               NULLIF(m."A0500C", '') IS NOT DISTINCT FROM NULLIF($3, ''),
               m."A2300"::text IS NOT DISTINCT FROM NULLIF($4, ''),
               NULLIF(m."A0310A", '') IS NOT DISTINCT FROM NULLIF($5, '')
          FROM "TsvrmMloc"."dspMloc" m WHERE m."sendkey" = $1
        UNION ALL
        SELECT false, false, false, false, false
    ) found ORDER BY 1 DESC LIMIT 1
$$;

REVOKE ALL ON FUNCTION "TsvrmMloc"."AssessmentReceived"(text, text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "TsvrmMloc"."AssessmentReceived"(text, text, text, text, text) TO tendrel_installation, agency_service;
