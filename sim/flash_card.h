// The instrument's flash card: numbered files, the active one being written,
// each beginning with the header the program also writes into its recordings.
#pragma once

#include <string>

#include "sim/civil_time.h"
#include "sim/state.h"

namespace sim {

// The eight header lines and the empty line, for a file opened at `opened`.
std::string FileHeader(const State& state, const CivilTime& opened);

// Opens the active file afresh (header only), opened at `opened`.
void OpenActiveFile(State& state, const CivilTime& opened);
// Closes the active file and opens the next number; returns that number.
int StartNextFile(State& state, const CivilTime& opened);
// The bytes of file `number` (the active file as written so far), or nullptr
// when there is no such file. Files preloaded on the card are made here.
const std::string* FindFile(State& state, int number);

// Puts `count` closed files on the card before the active one, recorded on
// the days before `before`: small, medium and over 1 MB in turn.
void PreloadFiles(State& state, int count, const CivilTime& before);

}  // namespace sim
