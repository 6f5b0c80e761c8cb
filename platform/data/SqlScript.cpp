/*
 * Reads a whole schema script and cuts it into single statements, in file order, so that a caller
 * can run them one by one.
 */
#include "platform/data/SqlScript.h"

#include "platform/data/DbError.h"

#include <QFile>
#include <QRegularExpression>

namespace SqlScript {

QStringList statements(const QString& path, const QString& whatFor)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("The schema of the %1 is missing from the program.").arg(whatFor));
    QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    // The comments go before the split, so a ";" inside one cannot cut a statement in two.
    text.remove(comment);
    QStringList list;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const QString statement = part.trimmed();
        // "A; B;\n" splits into three parts, the last one blank.
        if (!statement.isEmpty())
            list.append(statement);
    }
    return list;
}

}  // namespace SqlScript
