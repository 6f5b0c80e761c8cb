#pragma once

#include "Bench.h"

#include <functional>

namespace bench {

// Each group measures its figures and hands each one over as it is done.
using Report = std::function<void(const Figure&)>;

void windowFigures(const Options& options, const Report& report);
void printFigures(const Options& options, const Report& report);
void listFigures(const Options& options, const Report& report);
void startFigures(const Options& options, const Report& report);
void lookupFigures(const Options& options, const Report& report);

// The child processes the memory and start figures run in; the exit code is the child's.
int runChild(const QStringList& arguments);
// The lookup's memory child, over the reference database at that path.
int icd10Child(const QString& reference);

}  // namespace bench
