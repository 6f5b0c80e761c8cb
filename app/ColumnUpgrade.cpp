#include "app/ColumnUpgrade.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LocalSchema.h"
#include "platform/data/Query.h"

#include <QDir>

namespace ColumnUpgrade {

const QStringList& columns()
{
    static const QStringList names {QStringLiteral("N0410H"), QStringLiteral("P0200A"), QStringLiteral("P0200B"),
                                    QStringLiteral("P0200C"), QStringLiteral("P0200D"), QStringLiteral("P0200E"),
                                    QStringLiteral("P0200F")};
    return names;
}

QStringList run(const Connection& connection)
{
    QStringList executed;
    for (const QString& name : columns()) {
        // Read the definitions again for each name: they include what was just added.
        const QStringList present = connection.columnNames(QStringLiteral("mnloc30"));
        if (present.isEmpty())
            throw DbError(QStringLiteral("The table mnloc30 could not be opened."));
        // Columns are added only to the program's own assessment table.
        if (!LocalSchema::isAssessmentTable(present))
            throw DbError(QStringLiteral("The table mnloc30 in %1 is not Tendrel's assessment table; it was not changed.")
                              .arg(QDir::toNativeSeparators(connection.filePath())));
        if (present.contains(name, Qt::CaseInsensitive))
            continue;
        // The name comes from the fixed list above, never from input.
        const QString statement = QStringLiteral("ALTER TABLE mnloc30 ADD COLUMN ") + name + QStringLiteral(" Integer");
        Query::run(connection, statement);
        executed.append(statement);
    }
    return executed;
}

}  // namespace ColumnUpgrade
