-- The agency's login roles, made once for the cluster.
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
-- Tests take the server away from an installation in the middle of its work.
GRANT pg_signal_backend TO agency_service;

