#pragma once

// Pictures of a diagram window's diagram, for the clipboard and for saving:
// a vector picture of the diagram alone (true size, no margins) and a
// bitmap of the window's painting surface at its zoom.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace korva {

class TDiagramForm;
class TNetwork;
struct TPreferences;

// The title and description a picture carries.
inline constexpr const char *PictureTitle = "Korvara 6.0";
inline constexpr const char *PictureDescription = "Time-Space or Platoon-Progression Diagram";

// The SVG bytes of the picture; empty when it could not be made.
QByteArray DiagramPicture(TDiagramForm &form, const TNetwork &network, const TPreferences &prefs);
// The bitmap, filled with the background colour; null when it could not be made.
QImage DiagramBitmap(TDiagramForm &form, const TNetwork &network, const TPreferences &prefs);

// Written whole or not at all; the reason of a failure, empty on success.
QString SaveDiagramPicture(const QString &path, TDiagramForm &form, const TNetwork &network,
                           const TPreferences &prefs);
QString SaveDiagramBitmap(const QString &path, TDiagramForm &form, const TNetwork &network,
                          const TPreferences &prefs);

} // namespace korva
