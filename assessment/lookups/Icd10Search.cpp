#include "assessment/lookups/Icd10Search.h"

#include "platform/data/Field.h"

namespace {

const QString kAllCodes = QStringLiteral(
    "SELECT ICD10_FORM_CODE, ICD10CODE_FLAG, ICD10_TEXT FROM ICD10CM_CODES_2015 ORDER BY ICD10_FORM_CODE");
const QString kCodeContains = QStringLiteral(
    "SELECT ICD10_FORM_CODE, ICD10CODE_FLAG, ICD10_TEXT FROM ICD10CM_CODES_2015 "
    "WHERE ICD10_FORM_CODE LIKE ? ESCAPE '\\' ORDER BY ICD10_FORM_CODE");
const QString kTextContains = QStringLiteral(
    "SELECT ICD10_FORM_CODE, ICD10CODE_FLAG, ICD10_TEXT FROM ICD10CM_CODES_2015 "
    "WHERE ICD10_TEXT LIKE ? ESCAPE '\\' ORDER BY ICD10_FORM_CODE");

}  // namespace

Icd10Search::Icd10Search(const Connection& referenceDatabase)
    : m_rows(referenceDatabase)
{
    m_rows.setReadOnly(true);
    m_rows.setTypeTables({QStringLiteral("ICD10CM_CODES_2015")});
}

void Icd10Search::showAll() { run(kAllCodes, {}); }

void Icd10Search::search(const QString& text)
{
    if (text.isEmpty())
        run(kAllCodes, {});
    else
        run(m_searchBy == SearchBy::Code ? kCodeContains : kTextContains, {containsPattern(text)});
}

void Icd10Search::run(const QString& sql, const QVariantList& parameters)
{
    m_rows.close();
    m_rows.setSql(sql);
    m_rows.setParameters(parameters);
    m_rows.open();
}

Icd10Choice Icd10Search::current() const
{
    if (!m_rows.isActive() || m_rows.isEmpty())
        return {};
    return {m_rows.field(QStringLiteral("ICD10_FORM_CODE"))->asText(), m_rows.field(QStringLiteral("ICD10_TEXT"))->asText()};
}

QString Icd10Search::containsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}
