#pragma once

#include <QString>
#include <QStringList>

// The statements of a delivered schema script: "--" comments dropped, split
// at ";". The scripts hold no string that contains either.
namespace SqlScript {

// Throws DbError naming what the script is for when the file is missing.
QStringList statements(const QString& path, const QString& whatFor);

}  // namespace SqlScript
