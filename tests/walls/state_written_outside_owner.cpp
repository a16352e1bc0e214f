// Must not compile: only link/ writes the link's state, the others read it
// and ask link/ for a change (RestartLink, ReplyAnswered, ...). Built by the
// Walls test alone, which expects the write below to be refused.
#include "link/link_state.h"

int main() {
    linkState = kLinkConnected;
    return 0;
}
