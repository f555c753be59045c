#pragma once

#include "flight/flight_model.h"
#include "flight/target.h"

// The one flight and the one target of the run, zeroed at start; the main window's handlers are
// their only writers.
inline flight::FlightModel Flight;
inline flight::TargetState Target;
