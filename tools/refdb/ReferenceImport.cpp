#include "tools/refdb/ReferenceImport.h"

#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/ReferenceSchema.h"
#include "platform/data/SqlNames.h"
#include "platform/data/Transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kIcd10TextWidth = 150;

[[noreturn]] void fail(const QString& path, int lineNumber, const QString& what)
{
    throw ReferenceImportError(QStringLiteral("%1, line %2: %3").arg(path).arg(lineNumber).arg(what).toStdString());
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ReferenceImportError(QStringLiteral("%1 could not be read.").arg(path).toStdString());
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

QString formCode(const QString& code)
{
    return code.size() > 3 ? code.left(3) + QLatin1Char('.') + code.mid(3) : code;
}

// The medication sample: which table a line kind fills and how wide its text may be.
struct MedicationLevel {
    QChar kind;
    int fields;  // after the kind
    int textWidth;
};

constexpr MedicationLevel kLevels[] = {
    {QLatin1Char('N'), 1, 45},
    {QLatin1Char('R'), 2, 50},
    {QLatin1Char('D'), 2, 48},
    {QLatin1Char('M'), 3, 72},
};

}  // namespace

namespace ReferenceImport {

Icd10Code parseOrderLine(const QString& line, int lineNumber)
{
    static const QRegularExpression orderNumber(QStringLiteral("^\\d{5}$"));
    static const QRegularExpression codeShape(QStringLiteral("^[A-Z][0-9A-Z]{2,6}$"));
    const QString codeField = line.mid(6, 7);
    const QString code = codeField.trimmed();
    const bool wellFormed = line.size() >= 17 && orderNumber.match(line.left(5)).hasMatch() && line.at(5) == QLatin1Char(' ')
        && codeShape.match(code).hasMatch() && codeField.startsWith(code) && line.at(13) == QLatin1Char(' ')
        && (line.at(14) == QLatin1Char('0') || line.at(14) == QLatin1Char('1')) && line.at(15) == QLatin1Char(' ');
    if (!wellFormed)
        throw ReferenceImportError(
            QStringLiteral("line %1 is not a line of the ICD-10-CM order file: %2").arg(lineNumber).arg(line.left(40)).toStdString());
    Icd10Code result;
    result.formCode = formCode(code);
    result.billable = line.at(14) == QLatin1Char('1') ? 1 : 0;
    const QString longText = line.mid(77).trimmed();
    result.text = (longText.isEmpty() ? line.mid(16, 60).trimmed() : longText).left(kIcd10TextWidth);
    return result;
}

void prepare(const Connection& connection)
{
    const bool present = Query::scalar(connection,
                                       QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                       {QStringLiteral("ICD10CM_CODES_2015")})
                             .toInt()
        > 0;
    if (!present)
        ReferenceSchema::create(connection);
}

int importIcd10OrderFile(const Connection& connection, const QString& path)
{
    const QStringList lines = readLines(path);
    QList<Icd10Code> codes;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        try {
            codes.append(parseOrderLine(lines.at(i), i + 1));
        } catch (const ReferenceImportError& error) {
            throw ReferenceImportError(path.toStdString() + ": " + error.what());
        }
    }
    if (codes.isEmpty())
        throw ReferenceImportError(QStringLiteral("%1 holds no ICD-10-CM code.").arg(path).toStdString());
    Transaction transaction(connection);
    Query::run(connection, QStringLiteral("DELETE FROM ICD10CM_CODES_2015"));
    Query insert(connection, QStringLiteral("INSERT INTO ICD10CM_CODES_2015 (ICD10_FORM_CODE, ICD10CODE_FLAG, ICD10_TEXT) VALUES (?, ?, ?)"));
    for (const Icd10Code& code : codes) {
        insert.bind(code.formCode).bind(code.billable).bind(code.text);
        insert.exec();
    }
    transaction.commit();
    return int(codes.size());
}

int importMedicationSample(const Connection& connection, const QString& path)
{
    const QStringList lines = readLines(path);
    Transaction transaction(connection);
    for (const char* table : {"RMIID1_MED", "RMIDFID1_ROUTED_DOSE_FORM_MED", "RMIRMID1_ROUTED_MED", "RMINMID1_MED_NAME"})
        Query::run(connection, statementWithNames(QStringLiteral("DELETE FROM %1"), {quoteIdentifier(QLatin1String(table))}));
    Query name(connection, QStringLiteral("INSERT INTO RMINMID1_MED_NAME (mednameid, medname) VALUES (?, ?)"));
    Query routed(connection, QStringLiteral("INSERT INTO RMIRMID1_ROUTED_MED (routed_med_id, med_name_id, med_route_id, med_routed_med_id_desc) VALUES (?, ?, ?, ?)"));
    Query doseForm(connection, QStringLiteral("INSERT INTO RMIDFID1_ROUTED_DOSE_FORM_MED (routed_dosage_form_med_id, routed_med_id, med_dosage_form_id, med_route_df_med_id_desc) VALUES (?, ?, ?, ?)"));
    Query detailed(connection, QStringLiteral("INSERT INTO RMIID1_MED (medid, routed_DF_med_id, med_strength, med_strength_uom, med_medid_desc) VALUES (?, ?, ?, ?, ?)"));

    int nextId[4] = {0, 0, 0, 0};
    int current[4] = {0, 0, 0, 0};  // the entry each level's next lines belong to; 0 after a new parent
    int entries = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        int level = -1;
        for (int l = 0; l < 4; ++l) {
            if (fields.first() == QString(kLevels[l].kind))
                level = l;
        }
        if (level < 0)
            fail(path, i + 1, QStringLiteral("the line starts with no known kind (N, R, D or M)"));
        const MedicationLevel& kind = kLevels[level];
        if (fields.size() != kind.fields + 1)
            fail(path, i + 1, QStringLiteral("%1 fields expected after %2").arg(kind.fields).arg(kind.kind));
        const QString text = fields.last();
        if (text.isEmpty() || text.size() > kind.textWidth)
            fail(path, i + 1, QStringLiteral("the text must have 1 to %1 characters").arg(kind.textWidth));
        if (level > 0 && current[level - 1] == 0)
            fail(path, i + 1, QStringLiteral("the entry has no entry of the level above before it"));
        const int id = current[level] = ++nextId[level];
        for (int below = level + 1; below < 4; ++below)
            current[below] = 0;
        switch (level) {
        case 0: name.bind(id).bind(text).exec(); break;
        case 1: routed.bind(id).bind(current[0]).bind(fields.at(1).toInt()).bind(text).exec(); break;
        case 2: doseForm.bind(id).bind(current[1]).bind(fields.at(1).toInt()).bind(text).exec(); break;
        default: detailed.bind(id).bind(current[2]).bind(fields.at(1)).bind(fields.at(2)).bind(text).exec(); break;
        }
        ++entries;
    }
    transaction.commit();
    return entries;
}

}  // namespace ReferenceImport
