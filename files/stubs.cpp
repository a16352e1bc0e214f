// Placeholder definitions until this subsystem is built; each is replaced by
// the real callback in a file of its own.
#include "ui/callbacks.h"

#include "files/datafiles.h"
// Each panel callback here ignores its panel, control, event and data and returns 0, so these
// controls and timers change nothing.
int ReadActiveFile(int, int, int, void*, int, int) { return 0; }
int StartNewFile(int, int, int, void*, int, int) { return 0; }
int UpLoadFile(int, int, int, void*, int, int) { return 0; }
int UpLoadTimer(int, int, int, void*, int, int) { return 0; }
int ReadFileTimer(int, int, int, void*, int, int) { return 0; }
int SelectFileSpeed(int, int, int, void*, int, int) { return 0; }
int FileForward(int, int, int, void*, int, int) { return 0; }
int FileBack(int, int, int, void*, int, int) { return 0; }
int OpenFileToPlot(int, int, int, void*, int, int) { return 0; }
// The four-argument handlers take no action at all.
void Openfile(int, int, void*, int) {}
void ClosePlotFile(int, int, void*, int) {}
void HelpOpenFile2Plot(int, int, void*, int) {}
void SaveOutputDataToFile(int, int, void*, int) {}
void StopOutputDataToFile(int, int, void*, int) {}
void HelpOnSaveOutput2File(int, int, void*, int) {}
// A recorded line is dropped, so nothing is appended or counted.
void AppendRecordedLine(const char*, int) {}
void FileNumberReply(int, int) {}
// Both return 0, which is the value StartUpLoadFile gives when no transfer was begun.
int UpLoadSizeReply(const char*) { return 0; }
int StartUpLoadFile() { return 0; }
void ComUpLoadCallback(int, int, void*) {}
void CloseUpLoadFile(int) {}
