// Write access to the link's state (link/link_state.h): included by link/'s
// own files and by the tests' set-up, by nothing else.
#pragma once

#include "link/link_state.h"

struct LinkStateOwner {
    static LinkVariables& Change() { return LinkStore::variables; }
};

inline LinkVariables& LinkStateToChange() { return LinkStateOwner::Change(); }
