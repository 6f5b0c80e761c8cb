#pragma once

#include "isp/X12Request.h"

class Tfrm2781;

// The plan as the form's controls show it, for the 278 request writer.
X12PlanView x12PlanView(const Tfrm2781& form);
