// The Qt face's store of values kept between runs: a QSettings file in the
// user's configuration folder ($XDG_CONFIG_HOME/kelvara/kelvara.conf, by
// default ~/.config/kelvara/kelvara.conf).
#pragma once

#include <string>

namespace qtface {
bool LoadSetting(const std::string& key, std::string* value);
bool SaveSetting(const std::string& key, const std::string& value);
std::string SettingsFilePath();
}  // namespace qtface
