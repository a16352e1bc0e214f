// The help topics that several controls share, each behind a routine of its
// own so the callbacks of a group (the four raw traces, the six clock fields,
// ...) show the same popup.
#include "base/help.h"

int RawTraceSelectPopUp() { return ShowHelp(HELP_TRACE1_4); }
int ProcessPressurePopup() { return ShowHelp(HELP_PROCESSING_PRESSURE); }
int SamplingPopup() { return ShowHelp(HELP_SAMPLING_SETTINGS); }
int StartTimePopup() { return ShowHelp(HELP_START_TIME); }
int DateAndTimePopUp() { return ShowHelp(HELP_DATE_AND_TIME); }
int OutputPopUp() { return ShowHelp(HELP_OUTPUT_DATA); }
