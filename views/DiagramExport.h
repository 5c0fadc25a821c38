#pragma once

// A diagram written to a picture or document file: PNG (raster), SVG
// (vector picture) or PDF (a printed page). Files are written whole or not
// at all.

#include "views/DiagramGeometry.h"
#include "views/PaintTarget.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <optional>

class QIODevice;

namespace korva {

enum class TDiagramFileFormat { Png, Svg, Pdf };

// By the file name's extension (any case); none for other extensions.
std::optional<TDiagramFileFormat> DiagramFileFormatOf(const QString &path);

struct TDiagramExportOptions
{
    // Pixels per inch; 0 takes the format's own: 96 for PNG and SVG, 600 for
    // PDF (a printer's resolution).
    double Dpi = 0;
    // PNG only: paint as the diagram window does at this zoom (no margins);
    // 0 paints the page with its margins.
    int ZoomPercent = 0;
    QDateTime Now; // invalid: the current time
};

struct TDiagramExportResult
{
    bool Written = false;
    QString Error; // why nothing was written
    TDiagramGeometry Geometry; // of the paint
};

// PNG: the diagram with its margins on every side. SVG: the same as a
// picture. PDF: one page; a diagram centred on the page goes on a Letter
// page in the preferred orientation when it fits there, every other diagram
// on a page of its own size plus its margins.
TDiagramExportResult ExportDiagram(const QString &path, TDiagramFileFormat format,
                                   const TDiagramExportOptions &options, TDiagramArterial &artery,
                                   const TNetwork &network, const TPreferences &prefs);

// The diagram painted for a target on an image of the given size, filled
// with the background colour first. A null image when it cannot be made.
QImage PaintDiagramImage(const TPaintTarget &target, QSize size, TDiagramArterial &artery,
                         const TNetwork &network, const TPreferences &prefs,
                         TDiagramGeometry *geometry = nullptr);

// The diagram as an SVG picture of the target's size, with a title and a
// description. The reason of a failure, empty on success.
QString WriteDiagramSvg(QIODevice &device, const TPaintTarget &target, TDiagramArterial &artery,
                        const TNetwork &network, const TPreferences &prefs, const QString &title,
                        const QString &description, TDiagramGeometry *geometry = nullptr);

// The page a PDF of the artery is printed on, inches.
QSizeF PdfPageInches(const TDiagramArterial &artery, const TPreferences &prefs);

} // namespace korva
