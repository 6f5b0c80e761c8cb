#pragma once

// Installs the program's way of opening an assessment: the assessment window,
// modal over the window that asks, with the main window's flag isNew set
// while a new assessment is open.
void installAssessmentOpener();
