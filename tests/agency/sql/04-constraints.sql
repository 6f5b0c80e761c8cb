-- Every assessment on the server belongs to a calendar entry registered before it.
ALTER TABLE "TsvrmMloc"."dspMloc" ALTER COLUMN "calid" SET NOT NULL;
ALTER TABLE "TsvrmMloc"."dspMloc"
    ADD CONSTRAINT "dspMloc_calid_fkey" FOREIGN KEY ("calid") REFERENCES "TsvrmMloc"."dspcalmain" ("AUTOID");
