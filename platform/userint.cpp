// Panels, rings, menus, popups and printing of the run-time layer.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core_internal.h"
#include "platform/platform.h"

using model::Control;
using model::Kind;

namespace {

// Print area and header persist between calls and are passed to every later PrintPanel or
// PrintCtrl; core::ResetPrinting puts them back to the whole paper and no header.
int printAreaHeight = VAL_USE_ENTIRE_PAPER;
int printAreaWidth = VAL_USE_ENTIRE_PAPER;
std::string printHeader;

// Does nothing when the panel handle no longer resolves, so callers need not check it.
void NotifyControl(int panel, const Control& c) {
    if (model::Panel* p = model::FindPanel(panel)) core::TheFace().controlChanged(*p, c);
}

// Yields null for a missing control and for any kind other than Ring, so each ring function below
// fails with -1 on a non-ring control.
Control* FindRing(int panel, int control) {
    Control* c = model::FindControl(panel, control);
    return c && c->kind == Kind::Ring ? c : nullptr;
}

}  // namespace

namespace core {
void ResetPrinting() {
    printAreaHeight = printAreaWidth = VAL_USE_ENTIRE_PAPER;
    printHeader.clear();
}
}  // namespace core

// ---- panels -------------------------------------------------------------------

int DisplayPanel(int panel) {
    // The model is marked displayed before the face is told, so the face sees displayed already
    // true.
    model::Panel* p = model::FindPanel(panel);
    if (!p) return -1;
    p->displayed = true;
    core::TheFace().panelDisplayed(*p);
    return 0;
}

int DiscardPanel(int panel) {
    // The face is told while the panel still exists in the model; removing it first would leave
    // the face's handle pointing at nothing.
    if (!model::FindPanel(panel)) return -1;
    core::TheFace().panelDiscarded(panel);
    model::RemovePanel(panel);
    return 0;
}

int DiscardCtrl(int panel, int control) {
    model::Panel* p = model::FindPanel(panel);
    if (!p) return -1;
    // Controls are found by id with a linear search; the face is notified before the erase, while
    // the control is still in the list.
    auto it = std::find_if(p->controls.begin(), p->controls.end(),
                           [control](const Control& c) { return c.id == control; });
    if (it == p->controls.end()) return -1;
    core::TheFace().controlDiscarded(panel, control);
    p->controls.erase(it);  // a timer stops with it
    // Focus on the discarded control is reset to 0, so activeControl never names a control that is
    // gone.
    if (p->activeControl == control) p->activeControl = 0;
    return 0;
}

int GetPanelMenuBar(int panel) {
    model::Panel* p = model::FindPanel(panel);
    // The menu bar handle, or -1 for an unknown panel.
    return p ? p->menuBar : -1;
}

// Values are stored without range checks. ATTR_TITLE and any other attribute fall to default and
// return -1 without notifying the face.
int SetPanelAttribute(int panel, PanelAttribute attr, int value) {
    model::Panel* p = model::FindPanel(panel);
    if (!p) return -1;
    switch (attr) {
        case ATTR_HEIGHT: p->height = value; break;
        case ATTR_WIDTH: p->width = value; break;
        case ATTR_TOP: p->top = value; break;
        case ATTR_LEFT: p->left = value; break;
        case ATTR_SCALE_CONTENTS_ON_RESIZE: p->scaleContents = value != 0; break;
        default: return -1;
    }
    core::TheFace().panelChanged(*p);
    return 0;
}

int SetPanelAttribute(int panel, PanelAttribute attr, const char* value) {
    model::Panel* p = model::FindPanel(panel);
    // Only ATTR_TITLE is text; a null title is stored as empty.
    if (!p || attr != ATTR_TITLE) return -1;
    p->title = value ? value : "";
    core::TheFace().panelChanged(*p);
    return 0;
}

int GetPanelAttribute(int panel, PanelAttribute attr, int* value) {
    model::Panel* p = model::FindPanel(panel);
    if (!p || !value) return -1;
    // scaleContents comes back as 0 or 1; ATTR_TITLE has no int form and returns -1.
    switch (attr) {
        case ATTR_HEIGHT: *value = p->height; return 0;
        case ATTR_WIDTH: *value = p->width; return 0;
        case ATTR_TOP: *value = p->top; return 0;
        case ATTR_LEFT: *value = p->left; return 0;
        case ATTR_SCALE_CONTENTS_ON_RESIZE: *value = p->scaleContents; return 0;
        default: return -1;
    }
}

int SetActiveCtrl(int panel, int control) {
    model::Panel* p = model::FindPanel(panel);
    // Both the panel and the control must exist; the control's kind is not checked.
    if (!p || !model::FindControl(panel, control)) return -1;
    p->activeControl = control;
    core::TheFace().focusChanged(*p, control);
    return 0;
}

// ---- rings ---------------------------------------------------------------------

int InsertListItem(int panel, int control, int index, const char* label, int value) {
    // Valid indexes run from -1 to size inclusive, where size is the item count; size is read only
    // when c is non-null so the check never dereferences null.
    Control* c = FindRing(panel, control);
    const int size = c ? static_cast<int>(c->items.size()) : 0;
    if (!c || index < -1 || index > size) return -1;
    if (index == -1) index = size;
    c->items.insert(c->items.begin() + index, model::RingItem{label ? label : "", value});
    // ringIndex below 0 marks an empty ring, which ClearListCtrl sets. Example: items A,B with B
    // selected (ringIndex 1); inserting at 0 or 1 moves B to index 2, so ringIndex becomes 2;
    // appending at 2 leaves it 1. intValue needs no change because the selected item is the same.
    if (c->ringIndex < 0) {  // the first item of an empty ring is selected
        c->ringIndex = 0;
        c->intValue = c->items[0].value;
    } else if (index <= c->ringIndex) {
        ++c->ringIndex;  // the selection stays on its item
    }
    NotifyControl(panel, *c);
    return 0;
}

int ClearListCtrl(int panel, int control) {
    Control* c = FindRing(panel, control);
    if (!c) return -1;
    // ringIndex -1 makes the next InsertListItem select its item; the value falls back to 0.
    c->items.clear();
    c->ringIndex = -1;
    c->intValue = 0;
    NotifyControl(panel, *c);
    return 0;
}

int GetNumListItems(int panel, int control, int* count) {
    Control* c = FindRing(panel, control);
    if (!c || !count) return -1;
    *count = static_cast<int>(c->items.size());
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, std::string* label) {
    Control* c = FindRing(panel, control);
    // Index must be within 0 to count-1; a null output pointer also fails.
    if (!c || !label || index < 0 || index >= static_cast<int>(c->items.size())) return -1;
    *label = c->items[static_cast<std::size_t>(index)].label;
    return 0;
}

int GetValueFromIndex(int panel, int control, int index, int* value) {
    Control* c = FindRing(panel, control);
    if (!c || !value || index < 0 || index >= static_cast<int>(c->items.size())) return -1;
    *value = c->items[static_cast<std::size_t>(index)].value;
    return 0;
}

// ---- menus ------------------------------------------------------------------------

int GetMenuBarAttribute(int menuBar, int menuItem, MenuAttribute attr, int* value) {
    model::MenuItem* item = model::FindMenuItem(menuBar, menuItem);
    if (!item || !value) return -1;
    // An attribute outside the two cases falls out of the switch and returns -1.
    switch (attr) {
        case ATTR_CHECKED: *value = item->checked; return 0;
        case ATTR_MENU_DIMMED: *value = item->dimmed; return 0;
    }
    return -1;
}

int SetMenuBarAttribute(int menuBar, int menuItem, MenuAttribute attr, int value) {
    model::MenuItem* item = model::FindMenuItem(menuBar, menuItem);
    if (!item) return -1;
    switch (attr) {
        case ATTR_CHECKED: item->checked = value != 0; break;
        case ATTR_MENU_DIMMED: item->dimmed = value != 0; break;
        default: return -1;
    }
    // The model is updated even when no panel uses this menu bar; the face is told only when one
    // does.
    if (model::Panel* p = model::FindPanelByMenuBar(menuBar))
        core::TheFace().menuChanged(*p, *item);
    return 0;
}

// ---- popups: modal, so no other callback runs while one is open --------------------

int MessagePopup(const char* title, const char* message) {
    // The scope object lives until the face call returns, covering the whole popup.
    core::CallbackScope modal;
    return core::TheFace().messagePopup(title ? title : "", message ? message : "");
}

int ConfirmPopup(const char* title, const char* message) {
    core::CallbackScope modal;
    // The face's yes/no result becomes 1 or 0.
    return core::TheFace().confirmPopup(title ? title : "", message ? message : "") ? 1 : 0;
}

int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec,
                    const char* fileTypeList, const char* title, int buttonLabel,
                    int /*restrictDirectory*/, int /*restrictExtension*/, int allowCancel,
                    int /*allowMakeDirectory*/, char* pathName, int bufferSize) {
    std::string path;
    int result;
    {
        // The modal scope is closed in its own block so it ends as soon as the dialog does, before
        // the buffer copy.
        core::CallbackScope modal;
        result = core::TheFace().fileSelectPopup(
            defaultDirectory ? defaultDirectory : "", defaultFileSpec ? defaultFileSpec : "",
            fileTypeList ? fileTypeList : "", title ? title : "", buttonLabel, allowCancel != 0,
            &path);
    }
    // A no-file result always yields an empty path, even if the face filled one in.
    if (result == VAL_NO_FILE_SELECTED) path.clear();
    if (pathName && bufferSize > 0) {
        // The path needs size + 1 bytes with its NUL. Example: bufferSize 10 holds a 9-character
        // path; a 10-character path is refused and an empty string with VAL_NO_FILE_SELECTED is
        // returned instead.
        if (static_cast<int>(path.size()) >= bufferSize) {
            // A path that does not fit would name another file: refuse it.
            path.clear();
            result = VAL_NO_FILE_SELECTED;
        }
        // Copies the terminator too; after a refusal only the NUL is written.
        std::memcpy(pathName, path.c_str(), path.size() + 1);
    }
    return result;
}

int PromptPopup(const char* title, const char* message, char* responseBuffer,
                int maxResponseLength) {
    std::string text;
    bool entered;
    {
        core::CallbackScope modal;
        // As in FileSelectPopup, the modal scope ends before the result is copied out.
        entered = core::TheFace().promptPopup(title ? title : "", message ? message : "", &text);
    }
    // Text that does not fit would be cut into something else: refuse it.
    if (!entered || !responseBuffer || maxResponseLength <= 0 ||
        static_cast<int>(text.size()) >= maxResponseLength) {
        // The buffer is emptied whenever it can be written, so a cancelled prompt never leaves
        // stale text.
        if (responseBuffer && maxResponseLength > 0) responseBuffer[0] = '\0';
        return VAL_USER_CANCEL;
    }
    // The size check above guarantees text plus its NUL fits in maxResponseLength bytes.
    std::memcpy(responseBuffer, text.c_str(), text.size() + 1);
    return 0;
}

// ---- printing ------------------------------------------------------------------------

int SetPrintAttributeEx(PrintAttribute attr, int value) {
    // Values are stored as given (e.g. VAL_USE_ENTIRE_PAPER or VAL_INTEGRAL_SCALE); any other
    // attribute returns -1.
    switch (attr) {
        case ATTR_PRINT_AREA_HEIGHT: printAreaHeight = value; return 0;
        case ATTR_PRINT_AREA_WIDTH: printAreaWidth = value; return 0;
    }
    return -1;
}

int SetPrintHeader(const char* text) {
    printHeader = text ? text : "";
    return 0;
}

int PrintPanel(int panel, const char* fileName, int scaleToPrintArea, int area, int interactive) {
    model::Panel* p = model::FindPanel(panel);
    if (!p) return -1;
    core::CallbackScope modal;  // the print dialog is modal too
    // Control 0 tells the face to print the panel; the print settings are read at call time, so
    // later changes do not affect this job.
    return core::TheFace().print(*p, 0, fileName ? fileName : "", scaleToPrintArea, area,
                                 interactive, printAreaHeight, printAreaWidth, printHeader);
}

// Fails unless both panel and control exist; a control print always uses VAL_VISIBLE_AREA.
int PrintCtrl(int panel, int control, const char* fileName, int scaleToPrintArea, int interactive) {
    model::Panel* p = model::FindPanel(panel);
    if (!p || !model::FindControl(panel, control)) return -1;
    core::CallbackScope modal;
    return core::TheFace().print(*p, control, fileName ? fileName : "", scaleToPrintArea,
                                 VAL_VISIBLE_AREA, interactive, printAreaHeight, printAreaWidth,
                                 printHeader);
}

int SetWaitCursor(int on) {
    // Any nonzero value turns the wait cursor on.
    core::TheFace().waitCursor(on != 0);
    return 0;
}
