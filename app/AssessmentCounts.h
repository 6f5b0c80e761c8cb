#pragma once

class Connection;

// How many assessments wait as pending and as locked: rows whose status
// contains the word, as the lists select them.
struct AssessmentCounts {
    int pending = 0;
    int locked = 0;

    static AssessmentCounts read(const Connection& connection);
};
