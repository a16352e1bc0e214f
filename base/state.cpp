/*
 * Defines the one SharedState object behind state.h's aliases, and its reset.
 */
#include "base/state.h"

SharedState shared;

void ResetSharedState() { shared = SharedState{}; }
