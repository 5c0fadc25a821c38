/*
 * Writes an artery's diagram to a PNG, SVG or PDF file. ExportDiagram builds a paint target from
 * the format and options, opens a QSaveFile, hands it to that format's painter, commits the file
 * only when no error came back, and cancels it otherwise. Each format paints through DrawDiagram
 * and returns the geometry it used. Errors travel as short strings, with an empty string meaning
 * success. PaintDiagramImage and WriteDiagramSvg also serve callers that supply their own size or
 * device.
 */
#include "views/DiagramExport.h"

#include "model/Network.h"
#include "model/Preferences.h"
#include "views/DiagramPainter.h"
#include "views/DiagramStyle.h"

#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace korva {

namespace {

// The two sides of a letter page, in inches.
constexpr double LetterShort = 8.5;
constexpr double LetterLong = 11.0;

double DpiFor(TDiagramFileFormat format, const TDiagramExportOptions &options)
{
    // A positive Dpi in the options wins. Otherwise PDF gets 600 and PNG and SVG get 96.
    if (options.Dpi > 0)
        return options.Dpi;
    return format == TDiagramFileFormat::Pdf ? 600.0 : 96.0;
}

TPaintTarget TargetFor(TDiagramFileFormat format, const TDiagramExportOptions &options)
{
    TPaintTarget target;
    target.PpiX = target.PpiY = DpiFor(format, options);
    target.Now = options.Now;
    target.Picture = format == TDiagramFileFormat::Svg;
    target.Printer = format == TDiagramFileFormat::Pdf;
    // Zoom applies only to PNG, and only when a positive ZoomPercent is given.
    if (format == TDiagramFileFormat::Png && options.ZoomPercent > 0) {
        target.ApplyZoom = true;
        target.ZoomPercent = options.ZoomPercent;
    }
    return target;
}

bool FitsOnLetter(const DiagramParmRecord &parms, bool landscape)
{
    const double width = landscape ? LetterLong : LetterShort;
    const double height = landscape ? LetterShort : LetterLong;
    // Both sizes are in inches. For example, a 10 by 7.5 diagram fits landscape (11 by 8.5) but
    // not portrait.
    return parms.Width <= width && parms.Height <= height;
}

QString PaintPng(QSaveFile &file, const TPaintTarget &target, TDiagramArterial &artery,
                 const TNetwork &network, const TPreferences &prefs, TDiagramGeometry &geometry)
{
    const QSize size = DiagramPixelSize(target, artery);
    if (size.isEmpty())
        return QStringLiteral("the diagram has no size");
    const QImage image = PaintDiagramImage(target, size, artery, network, prefs, &geometry);
    if (image.isNull())
        return QStringLiteral("the picture is too large");
    return image.save(&file, "PNG") ? QString() : QStringLiteral("the PNG could not be written");
}

QString PaintPdf(QSaveFile &file, TPaintTarget target, TDiagramArterial &artery,
                 const TNetwork &network, const TPreferences &prefs, TDiagramGeometry &geometry)
{
    target.PageInches = PdfPageInches(artery, prefs);
    // page keeps the size for the writer. The target's PageInches is emptied exactly when the page
    // is the diagram plus its margins rather than a centred letter page.
    const QSizeF page = target.PageInches;
    // A page of the diagram's own size takes the artery's margins.
    const DiagramParmRecord &parms = artery.DiagramParms;
    if (!(parms.CenterDiagramOnPage && FitsOnLetter(parms, prefs.Layout.Orientation == 1)))
        target.PageInches = QSizeF();

    QPdfWriter pdf(&file);
    // QPdfWriter takes a whole number of dots per inch, so 600.4 becomes 600.
    pdf.setResolution(qRound(target.PpiX));
    pdf.setTitle(FromCp1252(artery.ArterialParms.DiagramName));
    pdf.setCreator(QStringLiteral("korva"));
    // ExactMatch keeps the computed inches rather than snapping to a nearby standard size. The
    // margins are zero because any margin is already part of the page size.
    const QPageLayout layout(QPageSize(page, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    if (!pdf.setPageLayout(layout))
        return QStringLiteral("the PDF page could not be set up");
    QPainter painter;
    if (!painter.begin(&pdf))
        return QStringLiteral("the PDF could not be started");
    geometry = DrawDiagram(painter, target, artery, network, prefs);
    // A failing end is reported as its own error, and the file is then discarded.
    return painter.end() ? QString() : QStringLiteral("the PDF could not be finished");
}

} // namespace

std::optional<TDiagramFileFormat> DiagramFileFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is compared in lower case, so Diagram.PNG is a PNG. Any other suffix gives no
    // format.
    if (suffix == QLatin1String("png"))
        return TDiagramFileFormat::Png;
    if (suffix == QLatin1String("svg"))
        return TDiagramFileFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return TDiagramFileFormat::Pdf;
    return std::nullopt;
}

QImage PaintDiagramImage(const TPaintTarget &target, QSize size, TDiagramArterial &artery,
                         const TNetwork &network, const TPreferences &prefs,
                         TDiagramGeometry *geometry)
{
    if (size.isEmpty())
        return QImage();
    // A null image here, for instance when the size is too large to allocate, goes back unpainted,
    // and PaintPng reports it.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // Inches are converted to metres. For example, 96 dpi / 0.0254 is 3779.5, which rounds to
    // 3780.
    image.setDotsPerMeterX(qRound(target.PpiX / 0.0254));
    image.setDotsPerMeterY(qRound(target.PpiY / 0.0254));
    // The new image's pixels are not set, so the background colour is filled in before drawing.
    image.fill(DiagramColor(prefs.Colors, 0));
    TDiagramGeometry painted;
    {
        // The painter ends when this block closes, before the geometry is copied out and the image
        // returned.
        QPainter painter(&image);
        painted = DrawDiagram(painter, target, artery, network, prefs);
    }
    if (geometry)
        *geometry = painted;
    return image;
}

QString WriteDiagramSvg(QIODevice &device, const TPaintTarget &target, TDiagramArterial &artery,
                        const TNetwork &network, const TPreferences &prefs, const QString &title,
                        const QString &description, TDiagramGeometry *geometry)
{
    // The view box equals the size, so one SVG unit is one pixel of the diagram.
    const QSize size = DiagramPixelSize(target, artery);
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(qRound(target.PpiX));
    svg.setTitle(title);
    svg.setDescription(description);
    QPainter painter;
    if (!painter.begin(&svg))
        return QStringLiteral("the SVG could not be started");
    // The background is drawn as a rectangle, because the SVG carries no fill of its own.
    painter.fillRect(QRect(QPoint(0, 0), size), DiagramColor(prefs.Colors, 0));
    const TDiagramGeometry painted = DrawDiagram(painter, target, artery, network, prefs);
    if (geometry)
        *geometry = painted;
    return painter.end() ? QString() : QStringLiteral("the SVG could not be finished");
}

QSizeF PdfPageInches(const TDiagramArterial &artery, const TPreferences &prefs)
{
    const DiagramParmRecord &parms = artery.DiagramParms;
    const bool landscape = prefs.Layout.Orientation == 1;
    if (parms.CenterDiagramOnPage && FitsOnLetter(parms, landscape))
        return landscape ? QSizeF(LetterLong, LetterShort) : QSizeF(LetterShort, LetterLong);
    // Otherwise the page is the diagram plus a margin on each side. For example, 10 by 7 with
    // margins 0.5 and 0.75 gives 11 by 8.5.
    return QSizeF(parms.Width + 2.0 * parms.LeftMargin, parms.Height + 2.0 * parms.TopMargin);
}

TDiagramExportResult ExportDiagram(const QString &path, TDiagramFileFormat format,
                                   const TDiagramExportOptions &options, TDiagramArterial &artery,
                                   const TNetwork &network, const TPreferences &prefs)
{
    TDiagramExportResult result;
    const TPaintTarget target = TargetFor(format, options);
    // Written beside the file and renamed over it only when complete.
    QSaveFile file(path);
    // When the file cannot be opened, Written stays false and the error is the file's own.
    if (!file.open(QIODevice::WriteOnly)) {
        result.Error = file.errorString();
        return result;
    }
    switch (format) {
    case TDiagramFileFormat::Png:
        result.Error = PaintPng(file, target, artery, network, prefs, result.Geometry);
        break;
    case TDiagramFileFormat::Svg:
        result.Error = WriteDiagramSvg(file, target, artery, network, prefs,
                                       FromCp1252(artery.ArterialParms.DiagramName), QString(),
                                       &result.Geometry);
        break;
    case TDiagramFileFormat::Pdf:
        result.Error = PaintPdf(file, target, artery, network, prefs, result.Geometry);
        break;
    }
    // Commit renames the finished file over the target. A failure there becomes the result's
    // error.
    if (result.Error.isEmpty() && !file.commit())
        result.Error = file.errorString();
    // Cancelling drops the partly written data, so an existing file at the path is left as it was.
    if (!result.Error.isEmpty())
        file.cancelWriting();
    result.Written = result.Error.isEmpty();
    return result;
}

} // namespace korva
