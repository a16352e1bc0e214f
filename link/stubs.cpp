// Placeholder definitions until this subsystem is built; each is replaced by
// the real callback in a file of its own.
#include "ui/callbacks.h"

#include "link/link.h"
#include "link/protocol.h"
#include <string>
int ComPort(int, int, int, void*, int, int) { return 0; }
int ChangeComport(int, int, int, void*, int, int) { return 0; }
int ReScan(int, int, int, void*, int, int) { return 0; }
int SecondTimer(int, int, int, void*, int, int) { return 0; }
int GetComPortList(int) { return 0; }
void GetAllConfig(int) {}
void ReTryLast() {}
void ReOpenComPort() {}
void DimAllConfig(int) {}
void InstallDispatcher() {}
void ComCallback(int, int, void*) {}
