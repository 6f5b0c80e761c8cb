-- The reference database "mRefDB": delivered data that the program only reads
-- (it opens the file read-only). The medication lookup reads the four RMI
-- tables, each a detail of the one above it; the ICD-10 lookup reads
-- ICD10CM_CODES_2015. Widths are those of the delivered tables; columns the
-- lookups do not read are kept so a full delivery loads unchanged. Every
-- statement leaves what is already there, so the importer can add the tables
-- it lacks to a database that holds some of them.

-- Step 1: medication names, listed in medname order (case ignored).
CREATE TABLE IF NOT EXISTS RMINMID1_MED_NAME (
    mednameid INTEGER NOT NULL,
    medname VARCHAR(45) COLLATE NOCASE,
    nmtypecd INTEGER,
    status INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS MEDNAMEID ON RMINMID1_MED_NAME (mednameid);
CREATE INDEX IF NOT EXISTS MEDNAME ON RMINMID1_MED_NAME (medname);

-- Step 2: routed forms of a name (med_name_id = RMINMID1_MED_NAME.mednameid).
CREATE TABLE IF NOT EXISTS RMIRMID1_ROUTED_MED (
    routed_med_id INTEGER NOT NULL,
    med_name_id INTEGER,
    med_route_id INTEGER,
    med_routed_med_id_desc VARCHAR(50),
    med_status_cd INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS ROUTED_MED_ID ON RMIRMID1_ROUTED_MED (routed_med_id);
CREATE INDEX IF NOT EXISTS MED_NAME_ID ON RMIRMID1_ROUTED_MED (med_name_id);
CREATE INDEX IF NOT EXISTS MED_ROUTE_ID ON RMIRMID1_ROUTED_MED (med_route_id);

-- Step 3: routed dosage forms of a routed form (routed_med_id = RMIRMID1_ROUTED_MED.routed_med_id).
CREATE TABLE IF NOT EXISTS RMIDFID1_ROUTED_DOSE_FORM_MED (
    routed_dosage_form_med_id INTEGER NOT NULL,
    routed_med_id INTEGER,
    med_dosage_form_id INTEGER,
    med_route_df_med_id_desc VARCHAR(48),
    med_status_cd INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS ROUTED_DOSAGE_FORM_MED_ID ON RMIDFID1_ROUTED_DOSE_FORM_MED (routed_dosage_form_med_id);
CREATE INDEX IF NOT EXISTS DF_ROUTED_MED_ID ON RMIDFID1_ROUTED_DOSE_FORM_MED (routed_med_id);
CREATE INDEX IF NOT EXISTS MED_DOSAGE_FORM_ID ON RMIDFID1_ROUTED_DOSE_FORM_MED (med_dosage_form_id);

-- Step 4: detailed routed dosage forms with their strengths
-- (routed_DF_med_id = RMIDFID1_ROUTED_DOSE_FORM_MED.routed_dosage_form_med_id).
CREATE TABLE IF NOT EXISTS RMIID1_MED (
    medid INTEGER NOT NULL,
    routed_DF_med_id INTEGER,
    med_strength VARCHAR(10),
    med_strength_uom VARCHAR(10),
    med_medid_desc VARCHAR(72),
    gcn_seqno INTEGER,
    med_gcnseqno_assign_cd INTEGER,
    med_name_source_cd INTEGER,
    med_ref_fed_legend_ind INTEGER,
    med_ref_dea_cd INTEGER,
    med_ref_multi_source_cd INTEGER,
    med_ref_gen_drug_name_cd INTEGER,
    med_ref_gen_comp_price_cd INTEGER,
    med_ref_gen_spread_cd INTEGER,
    med_ref_innov_ind INTEGER,
    med_ref_gen_thera_equ_cd INTEGER,
    med_ref_desi_ind INTEGER,
    med_ref_desi2_ind INTEGER,
    med_status_cd INTEGER,
    generic_medid INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS MEDID ON RMIID1_MED (medid);
CREATE INDEX IF NOT EXISTS ROUTED_DF_MED_ID ON RMIID1_MED (routed_DF_med_id);

-- ICD-10-CM codes: the code as written on the form ("E11.9"), 1 for a code
-- valid for billing and 0 for a category header, and the long description.
-- The importer stores them in code order (rowid order is code order) and
-- builds beside them the trigram index ICD10_SEARCH over ICD10_FORM_CODE and
-- ICD10_TEXT, which the lookup uses only where it is present.
CREATE TABLE IF NOT EXISTS ICD10CM_CODES_2015 (
    ICD10_FORM_CODE VARCHAR(8) NOT NULL,
    ICD10CODE_FLAG INTEGER NOT NULL,
    ICD10_TEXT VARCHAR(150)
);
CREATE UNIQUE INDEX IF NOT EXISTS ICD10_FORM_CODE ON ICD10CM_CODES_2015 (ICD10_FORM_CODE);

-- What the delivered data says about itself, by name: 'medication_credit' is
-- the text the medication dialog shows along its left edge.
CREATE TABLE IF NOT EXISTS REFERENCE_INFO (
    name VARCHAR(40) NOT NULL PRIMARY KEY,
    value VARCHAR(200)
);
