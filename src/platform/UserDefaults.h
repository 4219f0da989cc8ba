#pragma once

#include "base/Literals.h"
#include "platform/Places.h"

#include <QSettings>

/// Small preferences that are not worth a key in the settings file.
inline QSettings userDefaults(const Places &places)
{
    return QSettings(places.applicationSupport + u"/Tessarune/defaults.ini"_s, QSettings::IniFormat);
}
