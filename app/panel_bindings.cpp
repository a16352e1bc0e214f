/*
 * Builds three tables from the X-macro lists and passes them, with their lengths, to
 * RegisterResourceNames: control and menu-item ids keyed by name, and callbacks keyed by the
 * function's own name.
 */
#include "app/panel_bindings.h"

#include <iterator>

#include "app/panel_callbacks.h"
#include "platform/resource.h"
#include "ui/kelvara_ids.h"

namespace {

// The id lists give (id, name) pairs, and each entry stores them as {name, id}.
#define KELVARA_NAME_ID(id, name) {name, id},
const NameIdBinding kControls[] = {KELVARA_CONTROLS(KELVARA_NAME_ID)};
const NameIdBinding kMenuItems[] = {KELVARA_MENU_ITEMS(KELVARA_NAME_ID)};
#undef KELVARA_NAME_ID

// #fn turns the function into its name as a string. Control callbacks fill the second slot, menu
// callbacks the third, and panelCB alone the fourth.
#define KELVARA_BIND_CTRL(fn) {#fn, fn, nullptr, nullptr},
#define KELVARA_BIND_MENU(fn) {#fn, nullptr, fn, nullptr},
const CallbackBinding kCallbacks[] = {
    KELVARA_CONTROL_CALLBACKS(KELVARA_BIND_CTRL)
        KELVARA_MENU_CALLBACKS(KELVARA_BIND_MENU){"panelCB", nullptr, nullptr, panelCB},
};
#undef KELVARA_BIND_CTRL
#undef KELVARA_BIND_MENU

}  // namespace

void RegisterKelvaraResourceNames() {
    RegisterResourceNames(kControls, static_cast<int>(std::size(kControls)), kMenuItems,
                          static_cast<int>(std::size(kMenuItems)), kCallbacks,
                          static_cast<int>(std::size(kCallbacks)));
}
