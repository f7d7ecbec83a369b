#pragma once
// The few system settings the program reads, as the desktop gives them: the
// border of sizable windows (SystemParametersInfoA, SPI_GETBORDER) and the
// colours of the desktop's scheme that the registry would hold
// ("hkey_current_user\control panel\colors"), taken from the application's
// palette.

#include <QString>

namespace platform {

inline constexpr unsigned SPI_GETBORDER = 5;

// SPI_GETBORDER: the border of sizable windows in pixels (the style's frame
// width) into `value`; true. Any other action: false, `value` unchanged.
bool systemParametersInfo(unsigned action, unsigned wparam, int& value, unsigned update_profile);

// A string value of the registry: under the key
// "hkey_current_user\control panel\colors" (any letter case) the colours
// "buttonface", "buttontext", "window", "windowtext" as "r g b"; anything
// else is missing (a null text).
QString registryString(const QString& key, const QString& value_name);

}  // namespace platform
