#pragma once
// The images of the stock toolbar pictures ("Print!", "VCRNext!" ...): the
// desktop's icon theme (Adwaita where the desktop names none), else the
// style's own icons; pictures no theme has (the window arrangements, the
// ruler, fitting the page to its height or width) and Reload's, which the
// themes draw too faintly, are drawn in the palette's colours.

#include <QIcon>
#include <QString>

namespace platform {

// The image of `picture`; a null icon for a name it does not know.
QIcon toolbarPicture(const QString& picture);

}  // namespace platform
