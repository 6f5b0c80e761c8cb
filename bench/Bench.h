#pragma once

#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

// The benchmark's shared vocabulary: how big a run is, what one figure
// measured, and the check that what was measured really happened.
namespace bench {

struct Options {
    bool quick = false;        // one repetition, small sizes (CI)
    int repetitions = 5;
    int assessments = 100000;  // rows for the counts and the list
    QString only;              // figures whose name starts with this
};

// A figure's samples in its unit; the floor's, when it has one, are measured in the same run.
struct Figure {
    QString name;
    QString unit;  // "ms" or "MB"
    std::vector<double> samples;
    std::vector<double> floor;
    QString floorName;
};

// What a figure measured did not happen: the run fails.
class CheckFailed : public std::runtime_error {
public:
    explicit CheckFailed(const QString& what) : std::runtime_error(what.toStdString()) {}
};

inline void check(bool condition, const QString& what)
{
    if (!condition)
        throw CheckFailed(what);
}

double median(std::vector<double> values);
double minimum(const std::vector<double>& values);

// Milliseconds the call takes.
double timeMs(const std::function<void()>& call);
// Runs the event loop until nothing is left to do.
void settle();
// The process's peak resident memory in MB.
double peakResidentMb();

}  // namespace bench
