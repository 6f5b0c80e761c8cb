-- The server methods. The Set methods keep their parameter for the rest of the
-- session; the Get methods read with it. The two methods that took a data set
-- (qryBeforeOpen, qryMaxCalidBeforeOpen) have no form here.

CREATE FUNCTION "TsvrmMloc"."ServerConnection"() RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$ SELECT "accepting" FROM "TsvrmMloc"."service_status" $$;

CREATE FUNCTION "TsvrmMloc"."SetParams"(medicaid text) RETURNS void
    LANGUAGE sql VOLATILE
AS $$ SELECT set_config('tendrel.medicaid', medicaid, false) $$;

CREATE FUNCTION "TsvrmMloc"."SetCalmainParams"(vuser text) RETURNS void
    LANGUAGE sql VOLATILE
AS $$ SELECT set_config('tendrel.calmain_user', vuser, false) $$;

-- The Get methods run with the caller's rights: an installation, which may not
-- read the tables, is refused; the agency's own roles get the rows.
CREATE FUNCTION "TsvrmMloc"."Getmloc"() RETURNS SETOF "TsvrmMloc"."dspMloc"
    LANGUAGE sql STABLE
AS $$ SELECT * FROM "TsvrmMloc"."dspMloc"
      WHERE "A0700" = current_setting('tendrel.medicaid', true) ORDER BY "AUTOID" $$;

CREATE FUNCTION "TsvrmMloc"."Getclients"() RETURNS SETOF "TsvrmMloc"."clients"
    LANGUAGE sql STABLE
AS $$ SELECT * FROM "TsvrmMloc"."clients" ORDER BY "CLIENTNUM" $$;

CREATE FUNCTION "TsvrmMloc"."GetUsers"() RETURNS SETOF "TsvrmMloc"."users"
    LANGUAGE sql STABLE
AS $$ SELECT * FROM "TsvrmMloc"."users" ORDER BY "username" $$;

CREATE FUNCTION "TsvrmMloc"."Getcalmain"() RETURNS SETOF "TsvrmMloc"."dspcalmain"
    LANGUAGE sql STABLE
AS $$ SELECT * FROM "TsvrmMloc"."dspcalmain"
      WHERE "username" = current_setting('tendrel.calmain_user', true) ORDER BY "AUTOID" $$;

CREATE FUNCTION "TsvrmMloc"."GetH1700"() RETURNS SETOF "TsvrmMloc"."dspfrmh1700"
    LANGUAGE sql STABLE
AS $$ SELECT * FROM "TsvrmMloc"."dspfrmh1700"
      WHERE "MEDICAID"::text = ltrim(current_setting('tendrel.medicaid', true), '0') ORDER BY "AUTOID" $$;
