-- The agency's database as the program meets it: the server class "TsvrmMloc"
-- is a schema, each provider a table in it, each server method a function.
-- The login roles are made by 00-roles.sql.

REVOKE ALL ON SCHEMA public FROM PUBLIC;
REVOKE ALL ON DATABASE :"database" FROM PUBLIC;
GRANT CONNECT ON DATABASE :"database" TO tendrel_installation, agency_service;

CREATE SCHEMA "TsvrmMloc";
