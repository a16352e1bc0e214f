// Placeholder definitions until this subsystem is built; each is replaced by
// the real callback in a file of its own.
#include "ui/callbacks.h"

#include "app/help.h"
const char* HelpTitle(HelpTopic) { return ""; }
const char* HelpText(HelpTopic) { return ""; }
int ShowHelp(HelpTopic) { return 0; }
const char* MessageTitle(ProgramMessage) { return ""; }
const char* MessageText(ProgramMessage) { return ""; }
int ShowMessage(ProgramMessage) { return 0; }
int AskConfirm(ProgramMessage) { return 0; }
int RawTraceSelectPopUp() { return 0; }
int ProcessPressurePopup() { return 0; }
int SamplingPopup() { return 0; }
int StartTimePopup() { return 0; }
int DateAndTimePopUp() { return 0; }
int OutputPopUp() { return 0; }
