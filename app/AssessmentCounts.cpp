#include "app/AssessmentCounts.h"

#include "platform/data/Query.h"

namespace {
int countContaining(const Connection& connection, const QString& word)
{
    // instr() is case-sensitive, as the lists' selection is; LIKE would not be in SQLite.
    return Query::scalar(connection, QStringLiteral("SELECT COUNT(*) FROM mnloc30 WHERE instr(status, ?) > 0"), {word}).toInt();
}
}

AssessmentCounts AssessmentCounts::read(const Connection& connection)
{
    AssessmentCounts counts;
    counts.locked = countContaining(connection, QStringLiteral("Locked"));
    counts.pending = countContaining(connection, QStringLiteral("Pending"));
    return counts;
}
