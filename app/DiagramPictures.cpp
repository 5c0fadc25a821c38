/*
 * Makes pictures of a diagram window. The SVG is drawn from a surface target at zoom 100 with zoom
 * and margins switched off and picture mode on, while the bitmap is painted at the artery's own
 * zoom. The SVG goes into a memory buffer for the clipboard or straight into a QSaveFile. The
 * bitmap is painted first and then saved as PNG. Each save ends in Written, which commits the file
 * only when writing reported no error and otherwise discards it, so a failed save leaves whatever
 * was at the path untouched.
 */
#include "DiagramPictures.h"

#include "Diagram.h"
#include "DiagramSurface.h"
#include "views/DiagramExport.h"

#include <QBuffer>
#include <QSaveFile>

namespace korva {

namespace {

// The window's screen without its zoom, and without margins.
TPaintTarget PictureTarget(const TDiagramForm &form)
{
    TPaintTarget target = form.surface()->paintTarget(100);
    target.ApplyZoom = false;
    target.Picture = true;
    target.NoMargins = true;
    return target;
}

// An empty error means the picture was written. If the commit then fails, the file's own error
// string is answered instead.
QString Written(QSaveFile &file, const QString &error)
{
    if (!error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    return file.commit() ? QString() : file.errorString();
}

} // namespace

QByteArray DiagramPicture(TDiagramForm &form, const TNetwork &network, const TPreferences &prefs)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QString error =
        WriteDiagramSvg(buffer, PictureTarget(form), form.artery(), network, prefs,
                        QString::fromLatin1(PictureTitle), QString::fromLatin1(PictureDescription));
    // After a write error the partly filled buffer is dropped.
    return error.isEmpty() ? buffer.data() : QByteArray();
}

QImage DiagramBitmap(TDiagramForm &form, const TNetwork &network, const TPreferences &prefs)
{
    // The paint target and the image size use the same zoom, so the image matches what is painted
    // into it.
    const int zoom = form.artery().ScalingFactor;
    const TDiagramSurface &surface = *form.surface();
    return PaintDiagramImage(surface.paintTarget(zoom), surface.diagramSize(zoom), form.artery(),
                             network, prefs);
}

QString SaveDiagramPicture(const QString &path, TDiagramForm &form, const TNetwork &network,
                           const TPreferences &prefs)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    return Written(file,
                   WriteDiagramSvg(file, PictureTarget(form), form.artery(), network, prefs,
                                   QString::fromLatin1(PictureTitle),
                                   QString::fromLatin1(PictureDescription)));
}

QString SaveDiagramBitmap(const QString &path, TDiagramForm &form, const TNetwork &network,
                          const TPreferences &prefs)
{
    const QImage image = DiagramBitmap(form, network, prefs);
    // Checked before the file is opened, so a failed painting never starts a save.
    if (image.isNull())
        return QStringLiteral("the picture could not be made");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    return Written(file,
                   image.save(&file, "PNG") ? QString()
                                            : QStringLiteral("the PNG could not be written"));
}

} // namespace korva
