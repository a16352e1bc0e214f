// File services of the run-time layer: integer handles over the operating
// system's files, opened in binary mode. Every write reaches the operating
// system before the call returns (no user-space buffering).
#pragma once

enum { VAL_READ_WRITE = 0, VAL_READ_ONLY = 1, VAL_WRITE_ONLY = 2 };
enum { VAL_TRUNCATE = 0, VAL_APPEND = 1, VAL_OPEN_AS_IS = 2 };
enum { VAL_BINARY = 0, VAL_ASCII = 1 };
enum { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

// Returns a handle (> 0) or -1.
int CVI_OpenFile(const char* path, int readWriteMode, int action, int fileType);
// Returns the bytes read (0 at the end of the file) or -1.
int CVI_ReadFile(int handle, char* buffer, int count);
// Returns the bytes written or -1 on error (an invalid handle included).
int CVI_WriteFile(int handle, const char* buffer, int count);
int CVI_CloseFile(int handle);
// Moves the file position; returns the new position from the start, or -1.
long SetFilePtr(int handle, long offset, int origin);
// Gives the file at `from` the name `to`, replacing a file of that name.
// Returns 0, or -1 when it cannot (and `from` keeps its name).
int RenameFile(const char* from, const char* to);
// 1 when a file (or anything else) of that name exists, 0 when none does.
int FileExists(const char* path);
