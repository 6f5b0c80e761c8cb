/*
 * Holds two process-wide pointers, neither owned nor deleted here. The installed lookups win over
 * the default, and install() returns those it replaces so that the caller can put them back.
 */
#include "assessment/lookups/ReferenceLookups.h"

#include <stdexcept>

namespace {
ReferenceLookups* installed = nullptr;
ReferenceLookups* fallback = nullptr;
}  // namespace

ReferenceLookups& ReferenceLookups::current()
{
    if (installed)
        return *installed;
    if (!fallback)
        throw std::logic_error("The reference lookups are not available.");
    return *fallback;
}

ReferenceLookups* ReferenceLookups::install(ReferenceLookups* lookups)
{
    ReferenceLookups* previous = installed;
    installed = lookups;
    return previous;
}

void ReferenceLookups::setDefault(ReferenceLookups* lookups) { fallback = lookups; }
