#include "isp/PlanImport.h"

#include "isp/ServicePlanRecord.h"
#include "isp/X12Text.h"
#include "platform/data/CodePoints.h"
#include "platform/data/DbError.h"

#include <QDate>
#include <QVariant>

namespace PlanImport {
namespace {

// An assessment's number, typed there as text, for an integer column of the plan.
QVariant numberOf(const QString& text, const QString& what)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < 0)
        throw DbError(QStringLiteral("The assessment's %1 \"%2\" is not a number.").arg(what, trimmed));
    return value;
}

// "Last Name "Hernandez-Castellanos": 21 characters are more than ...": the
// box, the value when a message can show it (the refusal names any
// character it cannot), and why.
QString line(const X12Text& rule, const QString& value, const QString& refusal)
{
    const QString boxSays = rule.box() + QStringLiteral(": ");
    const QString why = refusal.startsWith(boxSays) ? refusal.mid(boxSays.size()) : refusal;
    if (!CodePoints::unprintable(value).isEmpty())
        return QStringLiteral("%1: %2").arg(rule.box(), why);
    return QStringLiteral("%1 \"%2\": %3").arg(rule.box(), value, why);
}

}  // namespace

Imported fromAssessment(const QSqlRecord& assessment)
{
    const auto text = [&assessment](const char* column) { return assessment.value(QLatin1String(column)).toString(); };
    Imported imported;
    ServicePlan& plan = imported.plan;
    plan.setValue(QStringLiteral("status"), ServicePlanRecord::kPending);
    struct Name {
        const char* assessment;
        const char* plan;
        const X12Text& rule;
    };
    for (const Name& name : {Name {"A0500C", "LAST_NAME", X12Text::lastName()}, Name {"A0500A", "FIRST_NAME", X12Text::firstName()},
                             Name {"A0500B", "MID_INIT", X12Text::middleInitial()}}) {
        const QString value = text(name.assessment);
        // As a box takes it typed: a letter and its accent as two characters are the one they show.
        const QString entered = X12Text::composed(value);
        plan.setValue(QLatin1String(name.plan), entered);
        if (const QString refusal = name.rule.valueRefusal(entered); !refusal.isEmpty())
            imported.notAsTheyAre << line(name.rule, value, refusal);
    }
    const QString medicaid = text("A0700").trimmed();
    if (medicaid != QLatin1String("+") && medicaid != QLatin1String("N"))
        plan.setValue(QStringLiteral("MEDICAID"), numberOf(medicaid, QStringLiteral("Medicaid number")));
    const QDate dob = QDate::fromString(text("A0900").left(10), Qt::ISODate);
    plan.setValue(QStringLiteral("DOB"), dob.isValid() ? QVariant(dob) : QVariant());
    plan.setValue(QStringLiteral("SS"), numberOf(text("A0600A"), QStringLiteral("social security number")));
    return imported;
}

QString notice(const QStringList& notAsTheyAre)
{
    return QStringLiteral("The plan cannot take these values of the assessment as they are:\n\n%1\n\n"
                          "Each box holds the value as the assessment has it. Correct it in the plan: until then Validate "
                          "names it and does not lock the plan.")
        .arg(notAsTheyAre.join(QLatin1Char('\n')));
}

}  // namespace PlanImport
