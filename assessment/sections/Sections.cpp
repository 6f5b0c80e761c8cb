/*
 * Runs the sections' registration functions on one shared setup; rules made there look up their
 * controls at once, so the pages' controls must already exist.
 */
#include "assessment/sections/Sections.h"

void registerSections(SectionSetup& setup)
{
    registerPage1Checks(setup);
    registerSectionA(setup);
    registerSectionBC(setup);
    registerSectionD(setup);
    registerSectionEGH(setup);
    registerSectionI(setup);
    registerSectionJ(setup);
    registerSectionKLMN(setup);
    registerSectionO(setup);
    registerSectionPQZ(setup);
    registerSectionS30(setup);
    registerSectionS31_33(setup);
    registerMedications(setup);
}
