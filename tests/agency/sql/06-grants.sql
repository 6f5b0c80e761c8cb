-- An installation inserts into the provider tables and runs the server methods;
-- it reads no table, so no laptop ever holds another nurse's clients.
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA "TsvrmMloc" FROM PUBLIC;
GRANT USAGE ON SCHEMA "TsvrmMloc" TO tendrel_installation, agency_service;
GRANT INSERT ON "TsvrmMloc"."dspMloc", "TsvrmMloc"."dspcalmain", "TsvrmMloc"."dspfrmh1700" TO tendrel_installation;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA "TsvrmMloc" TO tendrel_installation, agency_service;

GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "TsvrmMloc" TO agency_service;
