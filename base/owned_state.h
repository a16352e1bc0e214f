// A folder's own state: the variables one folder writes and the floors above
// only read. The folder declares its variables as a struct, reads them through
// const references named as the program names them (`const LinkState&
// linkState`), and writes them only through the struct's owner, a class that
// is declared in the folder's public header and defined in a header only the
// folder (and the tests' set-up) includes. A write from another folder through
// a public name does not compile; the owner's named functions are the only way
// in (RestartLink, ReplyAnswered, UseFilePressureRange, ...).
#pragma once

template <class Variables, class Owner>
class OwnedState {
    static inline Variables variables{};
    friend Owner;

public:
    // constexpr, so the const references bound to it are set before any code
    // runs (no order of initialisation between files to mind).
    static constexpr const Variables& Read() { return variables; }
};
