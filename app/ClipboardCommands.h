#pragma once

// The clipboard commands of the Edit menu: cut and copy of a diagram or an
// intersection, copy of a template, and paste. The private formats carry a
// total length and the bytes the document stores.

#include <QObject>

class QAction;
class QMimeData;

namespace korva {

class TKORVAMainMDI;

// The private clipboard formats.
inline constexpr const char *DiagramMimeType = "application/x-korva-diagram";
inline constexpr const char *IntersectionMimeType = "application/x-korva-intersection";
inline constexpr const char *TemplateMimeType = "application/x-korva-template";

// The refusals of copy and cut.
inline constexpr const char *NoArteryToCopyText =
    "No artery/diagram selected.\r\nCannot copy artery/diagram to clipboard.";
inline constexpr const char *NoIntersectionToCopyText =
    "No intersection selected.\r\nCannot copy intersection to clipboard.";
inline constexpr const char *NoArteryForTemplateText =
    "No artery/diagram selected.\r\nCannot copy diagram template to clipboard.";

class TClipboardCommands : public QObject
{
    Q_OBJECT
public:
    explicit TClipboardCommands(TKORVAMainMDI &main);

    // False when nothing was put on the clipboard or changed.
    bool EditCopyDiagramExecute();
    bool EditCutDiagramExecute();
    bool EditCopyIntersectionExecute();
    bool EditCutIntersectionExecute();
    bool EditCopyTemplateExecute();
    bool EditPasteExecute();

    QAction *EditCutDiagram = nullptr;
    QAction *EditCopyDiagram = nullptr;
    QAction *EditCutIntersection = nullptr;
    QAction *EditCopyIntersection = nullptr;
    QAction *EditCopyTemplate = nullptr;
    QAction *EditPaste = nullptr;

private:
    bool pasteDiagram(const QMimeData &data);
    bool pasteTemplate(const QMimeData &data);
    bool pasteIntersection(const QMimeData &data);
    void refuse(const char *text, int helpTopic = 0);

    TKORVAMainMDI &m_main;
};

} // namespace korva
