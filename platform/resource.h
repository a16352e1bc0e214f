// Names the panel resource may use. The program registers, before LoadPanel,
// which control and menu-item names exist with which ids, and which callback
// names bind to which functions; the loader refuses a resource that names
// anything else.
#pragma once

#include "platform/rs232.h"
#include "platform/userint.h"

struct NameIdBinding {
    const char* name;
    int id;
};
struct CallbackBinding {
    const char* name;
    CtrlCallbackPtr control = nullptr;  // exactly one of the three is set
    MenuCallbackPtr menu = nullptr;
    PanelCallbackPtr panel = nullptr;
};

void RegisterResourceNames(const NameIdBinding* controls, int controlCount,
                           const NameIdBinding* menuItems, int menuItemCount,
                           const CallbackBinding* callbacks, int callbackCount);
// A panel with names of its own (a second window): LoadPanel of `panelName`
// checks its resource against these instead of RegisterResourceNames'. Give
// its controls ids no other panel's controls use, so ControlName stays one.
void RegisterPanelResourceNames(const char* panelName, const NameIdBinding* controls,
                                int controlCount, const NameIdBinding* menuItems, int menuItemCount,
                                const CallbackBinding* callbacks, int callbackCount);
// Name of a registered control id (objectName of its widget); "" if unknown.
const char* ControlName(int control);

// Loads `path` wherever the bare resource file name `bareName` is asked for
// (tests load the source tree's resource, or a broken one); a null or empty
// path removes the override.
void OverrideResourceFile(const char* bareName, const char* path);

// The program's data folder: a bare resource name that is not beside the
// executable is looked for there (and nowhere else). A relative folder is
// taken from the executable's own folder, so an installed tree that is moved
// as a whole, or staged under DESTDIR, still finds its files.
void SetResourceDataFolder(const char* folder);
// The file LoadPanel would read for `resourceFile` now; "" when a bare name is
// found in none of its places (LoadPanel then names them).
std::string ResourceFilePath(const char* resourceFile);
