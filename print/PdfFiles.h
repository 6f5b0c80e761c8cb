#pragma once

// Names of the PDF files the "PDF file" printer writes: each print gets a
// file of its own, named for what it is, whose it is and when it was made,
// in the user's documents folder, and never takes the place of a file that
// is there already.

#include <QDateTime>
#include <QString>

namespace PdfFiles {

// "<title> yyyy-MM-dd HH.mm.ss.pdf"; characters a file name cannot carry
// (path separators, dots leading out of the folder, control characters)
// become blanks.
QString fileName(const QString& title, const QDateTime& when);

// Creates a new empty file in `folder` under fileName(), adding " (2)",
// " (3)", ... when the name is taken, and returns its path; empty when no
// file can be created there. An existing file is never opened. The file, and
// the folder when it is made, are for the user alone: a form holds a client's
// identity and health.
QString reserve(const QString& folder, const QString& title, const QDateTime& when);

// What the user is told once the file is written.
QString savedMessage(const QString& path);

}  // namespace PdfFiles
