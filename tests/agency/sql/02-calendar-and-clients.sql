-- Tables behind the web service and the server methods.

-- Provider "dspcalmain": one calendar entry per transmitted assessment. Widths
-- hold what the program sends: a full English weekday, a twelve-hour time with
-- seconds and AM/PM, a "Last, First M" name of up to 54 characters.
CREATE TABLE "TsvrmMloc"."dspcalmain" (
    "AUTOID" integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    "CLIENTNUM" double precision,
    "DATE" date,
    "DESC" varchar(100),
    "TIME" varchar(20),
    "DAY" varchar(9),
    "STATUS" varchar(25),
    "username" varchar(60),
    "formid" integer,
    "CNAME" varchar(60),
    "mnloc_version" varchar(20)
);

-- The agency's clients; the web service finds a client's number by social
-- security number.
CREATE TABLE "TsvrmMloc"."clients" (
    "CLIENTNUM" double precision PRIMARY KEY,
    "SS" varchar(9) NOT NULL UNIQUE,
    "LASTNAME" varchar(25),
    "FIRSTNAME" varchar(25)
);

-- The agency's nurses, as GetUsers lists them.
CREATE TABLE "TsvrmMloc"."users" (
    "username" varchar(60) PRIMARY KEY,
    "fullname" varchar(80)
);

-- Whether the server accepts work; ServerConnection answers with it, so the
-- agency can turn installations away during maintenance.
CREATE TABLE "TsvrmMloc"."service_status" (
    "only_row" boolean PRIMARY KEY DEFAULT true CHECK ("only_row"),
    "accepting" boolean NOT NULL
);
INSERT INTO "TsvrmMloc"."service_status" ("accepting") VALUES (true);
