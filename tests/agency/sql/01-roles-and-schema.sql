-- The agency's database as the program meets it: the server class "TsvrmMloc"
-- is a schema, each provider a table in it, each server method a function.
--
-- Two login roles, both reached only over TLS (see pg_hba.conf of the start script):
--   tendrel_installation  what one installation of the program logs in as: it may
--                         insert into the provider tables and run the functions,
--                         and read nothing.
--   agency_service        the agency's own web service (and the tests' view of the
--                         server): reads and writes everything in the schema.
-- Passwords come from psql variables; nothing here holds one.

CREATE ROLE tendrel_installation LOGIN PASSWORD :'installation_password';
CREATE ROLE agency_service LOGIN PASSWORD :'service_password';
GRANT pg_read_all_stats TO agency_service;

REVOKE ALL ON SCHEMA public FROM PUBLIC;
REVOKE ALL ON DATABASE :"database" FROM PUBLIC;
GRANT CONNECT ON DATABASE :"database" TO tendrel_installation, agency_service;

CREATE SCHEMA "TsvrmMloc";
