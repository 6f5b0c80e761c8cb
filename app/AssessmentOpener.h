#pragma once

class Session;

// Installs the program's way of opening an assessment: the assessment window,
// modal over the window that asks, working in the program's session.
void installAssessmentOpener(Session& session);
