/*
 * Each call hands the key to the face's loadSetting or saveSetting and turns its true or false
 * into 0 or -1. A null or empty key, or a null value, is refused first, and the whole numbers are
 * stored as decimal text under the same keys.
 */
#include "platform/settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/core_internal.h"

int GetStoredSetting(const char* key, std::string* value) {
    if (!key || !*key || !value) return -1;
    return core::TheFace().loadSetting(key, value) ? 0 : -1;
}

int SetStoredSetting(const char* key, const char* value) {
    if (!key || !*key || !value) return -1;
    return core::TheFace().saveSetting(key, value) ? 0 : -1;
}

int GetStoredInt(const char* key, int* value) {
    std::string text;
    if (!value || GetStoredSetting(key, &text) < 0 || text.empty()) return -1;
    // strtol sets errno only on overflow, so a stale value left by an earlier call would make a
    // sound number read as absent.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // A file edited by hand may hold anything: only a whole number in range counts.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return -1;
    *value = static_cast<int>(v);
    return 0;
}

std::string StoredSettingsLocation() { return core::TheFace().settingsLocation(); }

int SetStoredInt(const char* key, int value) {
    return SetStoredSetting(key, std::to_string(value).c_str());
}
