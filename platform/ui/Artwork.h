#pragma once

#include <QPixmap>
#include <QString>

// The program's pictures, drawn rather than shipped as files so they stay
// sharp and need no image plug-in.
namespace Artwork {
QPixmap retry(int size);            // try the connection again
QPixmap about(int size);            // about the program
QPixmap transactionLog(int size);   // the audit trail
QPixmap programOptions(int size);   // registration data
QPixmap aboutBanner(const QSize& size, const QString& versionText);
}
