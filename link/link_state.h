// The link's state: the open port, the connection supervisor's state and the
// command awaiting its answer. Only link/ writes it (link/link_state_owner.h);
// the floors above read it through the names below and ask link/ for a change
// through its functions (RestartLink, LinkUploadStarted in link/link.h,
// ReplyAnswered in link/protocol.h, ...). The charts below link/ are told
// whether a port is open through charts/plot_sources.h.
#pragma once

#include <cstddef>

#include "base/owned_state.h"

// The connection supervisor's state (link/supervisor).
enum LinkState : int {
    kLinkStartOver = 0,             // the next tick starts the connection over
    kLinkReadingConfiguration = 1,  // the reads of the configuration
    kLinkConfigurationRead = 2,     // the next tick shows the link as connected
    kLinkProbing = 3,               // the link fell silent: the keep-alive asks
    kLinkConnected = 4,
};

constexpr std::size_t kLastCommandSize = 23;  // 22 characters + terminator

struct LinkVariables {
    int comPort = 0;  // open COM number; 0 while no port is open (link/ports)
    LinkState linkState = kLinkStartOver;
    char lastCommand[kLastCommandSize] = "";  // last command that expects an answer, CR LF included
    int awaitingReply = 0;                    // a tracked command is unanswered
    int retryCount = 0;                       // consecutive re-sends of lastCommand
    int dataLineSeen = 0;                     // a data line since the last liveness check
    int dataLineThisTick = 0;                 // a data line since the supervisor's last tick
};
struct LinkStateOwner;  // link/link_state_owner.h
using LinkStore = OwnedState<LinkVariables, LinkStateOwner>;

inline const int& comPort = LinkStore::Read().comPort;
inline const LinkState& linkState = LinkStore::Read().linkState;
inline const char (&lastCommand)[kLastCommandSize] = LinkStore::Read().lastCommand;
inline const int& awaitingReply = LinkStore::Read().awaitingReply;
inline const int& retryCount = LinkStore::Read().retryCount;
inline const int& dataLineSeen = LinkStore::Read().dataLineSeen;
inline const int& dataLineThisTick = LinkStore::Read().dataLineThisTick;

// Every variable above back to its initial value (the tests' reset).
void ResetLinkVariables();
