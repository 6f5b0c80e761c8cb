-- Each assessment arrives once. The program gives every assessment a key of
-- its own, made once on that computer, and sends it with the assessment; the
-- server keeps it unique. AssessmentReceived tells the installation whether an
-- assessment is already here under its key and, when it is, which of the
-- fields the installation is about to send hold something else here: the
-- installation passes the values exactly as it sends them (a JSON object of
-- field name and text, null for NULL), and each is read as its field's type
-- and compared with what is stored. No field named: the agency has this very
-- assessment, and an interrupted send that did reach it is not stored again.
-- Fields named: the agency has an earlier version (the nurse unlocked and
-- corrected it after a send whose answer was lost), which is never taken as
-- "sent".
ALTER TABLE "TsvrmMloc"."dspMloc" ADD COLUMN "sendkey" varchar(120);
ALTER TABLE "TsvrmMloc"."dspMloc" ADD CONSTRAINT "dspMloc_sendkey_key" UNIQUE ("sendkey");

-- What the installation learns of a key: one row (false, NULL) when nothing is
-- held (stored is NULL), (true, NULL) when the same is held, otherwise one row
-- (true, field) for each sent field whose stored value differs from the value
-- sent, both read as the field's type. The plans' check uses it too.
CREATE FUNCTION "TsvrmMloc"."sent_differences"(stored jsonb, wanted jsonb, sent jsonb)
    RETURNS TABLE (held boolean, differing text)
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$
    WITH changed AS (
        SELECT k FROM jsonb_object_keys($3) k WHERE $1 IS NOT NULL AND $1 -> k IS DISTINCT FROM $2 -> k
    )
    SELECT true, k FROM changed
    UNION ALL
    SELECT true, NULL WHERE $1 IS NOT NULL AND NOT EXISTS (SELECT FROM changed)
    UNION ALL
    SELECT false, NULL WHERE $1 IS NULL
$$;

REVOKE ALL ON FUNCTION "TsvrmMloc"."sent_differences"(jsonb, jsonb, jsonb) FROM PUBLIC;

-- Runs as its owner: the installation reads no rows, it only learns whether
-- what it holds under its own key matches, field by field.
CREATE FUNCTION "TsvrmMloc"."AssessmentReceived"(sendkey text, sent jsonb)
    RETURNS TABLE (held boolean, differing text)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT * FROM "TsvrmMloc"."sent_differences"(
        (SELECT to_jsonb(m) FROM "TsvrmMloc"."dspMloc" m WHERE m."sendkey" = $1),
        to_jsonb(jsonb_populate_record(NULL::"TsvrmMloc"."dspMloc", $2)),
        $2)
$$;

REVOKE ALL ON FUNCTION "TsvrmMloc"."AssessmentReceived"(text, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "TsvrmMloc"."AssessmentReceived"(text, jsonb) TO tendrel_installation, agency_service;
