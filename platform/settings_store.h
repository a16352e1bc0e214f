// A few values kept between runs in the user's configuration folder (the
// window's size and place, the last port, the charts' switches). The Qt face
// keeps them in a settings file ($XDG_CONFIG_HOME/kelvara/kelvara.conf, by
// default ~/.config/kelvara/kelvara.conf); the headless face in memory.
// Keys are short paths such as "window/width".
#pragma once

#include <string>

// 0 and the value when the key is stored; -1 when it is not (or no store).
int GetStoredSetting(const char* key, std::string* value);
// 0 when stored; -1 when the store cannot take it.
int SetStoredSetting(const char* key, const char* value);
// The same for whole numbers: a stored text that is not one reads as absent.
int GetStoredInt(const char* key, int* value);
int SetStoredInt(const char* key, int value);
// Where the values are kept (the settings file's path); "" when nowhere.
std::string StoredSettingsLocation();
