/*
 * Reads and writes string values kept between runs through a QSettings store in the native format
 * and user scope. Each call opens its own store object, so a load sees what an earlier save
 * synced.
 */
#include "platform/qt/qt_settings.h"

#include <QSettings>

namespace qtface {
namespace {

QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("kelvara"),
                     QStringLiteral("kelvara"));
}

}  // namespace

bool LoadSetting(const std::string& key, std::string* value) {
    const QVariant v = Store().value(QString::fromStdString(key));
    // A key never saved gives an invalid variant: the caller's string is left as it was, and false
    // says so.
    if (!v.isValid()) return false;
    *value = v.toString().toStdString();
    return true;
}

std::string SettingsFilePath() { return Store().fileName().toStdString(); }

bool SaveSetting(const std::string& key, const std::string& value) {
    QSettings store = Store();
    store.setValue(QString::fromStdString(key), QString::fromStdString(value));
    store.sync();  // written now: a crash later keeps it
    return store.status() == QSettings::NoError;
}

}  // namespace qtface
