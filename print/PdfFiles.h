#pragma once

// Names of the PDF files the "PDF file" printer writes: each print gets a
// file of its own, named for what it is, whose it is and when it was made,
// in the user's documents folder, and never takes the place of a file that
// is there already. A file takes its name only once it is whole.

#include <QDateTime>
#include <QString>

class WholeFile;

namespace PdfFiles {

// "<title> yyyy-MM-dd HH.mm.ss.pdf"; characters a file name cannot carry
// (path separators, dots leading out of the folder, control characters)
// become blanks.
QString fileName(const QString& title, const QDateTime& when);

// Gives a finished file its name in `folder`: fileName(), with " (2)",
// " (3)", ... added when the name is taken, whoever took it; a file there
// already is never replaced. Returns the path; empty when it could not be
// placed (the file says why).
QString place(WholeFile& file, const QString& folder, const QString& title, const QDateTime& when);

// What the user is told once the file is written.
QString savedMessage(const QString& path);
// What the user is told when no file could be written in the folder, and
// why: `systemError` is the system's error number (0 when the file came out
// incomplete without one).
QString notWrittenMessage(const QString& folder, int systemError);
// ... when the folder could not be made (`systemError` as the system gave it, or 0).
QString noFolderMessage(const QString& folder, int systemError);

}  // namespace PdfFiles
