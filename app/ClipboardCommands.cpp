/*
 * Cuts, copies and pastes whole diagrams, single intersections and diagram templates through the
 * system clipboard. Each copy puts its item under its own MIME format as a byte block built by the
 * files layer, and a diagram also goes out as SVG and bitmap pictures. Each cut copies first, then
 * deletes through the undo list and tells the windows and outline. Paste checks the formats in a
 * fixed order and hands the data to the matching routine.
 */
#include "ClipboardCommands.h"

#include "CommandActions.h"
#include "Diagram.h"
#include "DiagramPictures.h"
#include "DiagramWindows.h"
#include "FileCommands.h"
#include "MainMDI.h"
#include "edit/UndoList.h"
#include "files/ClipboardBlocks.h"
#include "files/Template.h"
#include "model/ArteryLists.h"
#include "timing/Bands.h"
#include "views/DiagramStyle.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QToolBar>

namespace korva {

namespace {

// Wraps the byte vector in a QByteArray; the cast matches Qt's signed size type.
QByteArray Bytes(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Returns the clipboard data of the format as bytes; an absent format gives an empty vector.
std::vector<std::uint8_t> Block(const QMimeData &data, const char *format)
{
    const QByteArray bytes = data.data(QString::fromLatin1(format));
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool Offers(const QMimeData *data, const char *format)
{
    // A null MIME object counts as offering no format.
    return data && data->hasFormat(QString::fromLatin1(format));
}

// The help topic of templates.
constexpr int TemplateHelpTopic = 121;

QClipboard &Clipboard()
{
    return *QGuiApplication::clipboard();
}

} // namespace

TClipboardCommands::TClipboardCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    TCommandActions &commands = main.commands();
    EditCutDiagram = commands.action(TCommand::EditCutDiagram);
    EditCutIntersection = commands.action(TCommand::EditCutIntersection);
    EditCopyDiagram = commands.action(TCommand::EditCopyDiagram);
    EditCopyIntersection = commands.action(TCommand::EditCopyIntersection);
    EditCopyTemplate = commands.action(TCommand::EditCopyTemplate);
    EditPaste = commands.action(TCommand::EditPaste);
    EditPaste->setIcon(main.style()->standardIcon(QStyle::SP_DialogApplyButton));

    commands.setHandler(TCommand::EditCutDiagram, [this] { EditCutDiagramExecute(); });
    commands.setHandler(TCommand::EditCopyDiagram, [this] { EditCopyDiagramExecute(); });
    commands.setHandler(TCommand::EditCutIntersection, [this] { EditCutIntersectionExecute(); });
    commands.setHandler(TCommand::EditCopyIntersection,
                        [this] { EditCopyIntersectionExecute(); });
    commands.setHandler(TCommand::EditCopyTemplate, [this] { EditCopyTemplateExecute(); });
    commands.setHandler(TCommand::EditPaste, [this] { EditPasteExecute(); });
}

void TClipboardCommands::refuse(const char *text, int helpTopic)
{
    // Errors go through the main window's prompter with OK and Help buttons, and Help opens the
    // given topic.
    m_main.prompter().ask(TMessageKind::Error, text, BtnOk | BtnHelp, helpTopic);
}

bool TClipboardCommands::EditCopyDiagramExecute()
{
    TDiagramForm *form = m_main.CurrentArteryWindow(true);
    if (!form) {
        refuse(NoArteryToCopyText);
        return false;
    }
    TNetwork &network = m_main.document();
    // The unique_ptr holds the data until it is released to setMimeData, which takes ownership.
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(DiagramMimeType),
                  Bytes(DiagramClipboardBlock(network, form->artery())));
    data->setData(QStringLiteral("image/svg+xml"),
                  DiagramPicture(*form, network, m_main.preferences()));
    // A bitmap is added alongside the block and the SVG, so programs that accept only images can
    // paste the diagram.
    data->setImageData(DiagramBitmap(*form, network, m_main.preferences()));
    Clipboard().setMimeData(data.release());
    return true;
}

bool TClipboardCommands::EditCutDiagramExecute()
{
    // The form is fetched before copying, so the artery to delete is known. If there is no artery
    // window, the copy fails, shows its error, and the cut stops.
    TDiagramForm *form = m_main.CurrentArteryWindow(true);
    if (!EditCopyDiagramExecute())
        return false;
    TNetwork &network = m_main.document();
    // The only artery goes with its document.
    if (ArteryCount(network) == 1) {
        m_main.fileCommands().FileCloseExecute();
        return true;
    }
    // DeleteArtery takes the artery's position in the network and records the deletion in the undo
    // list.
    const int number = ArteryNumber(network, &form->artery());
    if (!DeleteArtery(network, number, &m_main.undoList()))
        return false;
    network.Modified = true;
    // The windows and the outline follow.
    m_main.NotifyStructureChanged();
    // Announcing the active subwindow again lets the main window catch up with whichever window is
    // active after the deletion.
    m_main.ActiveWindowChanged(m_main.mdiArea()->activeSubWindow());
    return true;
}

bool TClipboardCommands::EditCopyIntersectionExecute()
{
    TDiagramForm *form = m_main.activeDiagram();
    // Only the active window's selected intersection can be copied; no window or no selection
    // shows the error.
    const IntersectionLink *selected = form ? form->selectedIntersection() : nullptr;
    if (!selected) {
        refuse(NoIntersectionToCopyText);
        return false;
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(IntersectionMimeType),
                  Bytes(IntersectionClipboardBlock(*selected)));
    Clipboard().setMimeData(data.release());
    return true;
}

bool TClipboardCommands::EditCutIntersectionExecute()
{
    if (!EditCopyIntersectionExecute())
        return false;
    // After a successful copy, the active window and its selection are known to exist.
    TDiagramForm *form = m_main.activeDiagram();
    TDiagramArterial &artery = form->artery();
    // The position is taken before the deletion, while the selection still points at the
    // intersection.
    const int position = IntersectionNumber(artery, form->selectedIntersection());
    // The window lets go of the intersection before it goes.
    form->Repaint();
    TNetwork &network = m_main.document();
    if (!DeleteIntersection(network, artery, position, m_main.preferences(), m_main.prompter(),
                            TextWidthInches, &m_main.undoList()))
        return false;
    network.Modified = true;
    // Removing an intersection changes the artery, so bands are recomputed for the whole network,
    // and the window's page starts follow.
    ComputeAllBands(network, m_main.preferences().Layout);
    form->RecomputePageStarts();
    form->Repaint();
    m_main.NotifyStructureChanged();
    return true;
}

bool TClipboardCommands::EditCopyTemplateExecute()
{
    TDiagramForm *form = m_main.CurrentArteryWindow(true);
    if (!form) {
        refuse(NoArteryForTemplateText, TemplateHelpTopic);
        return false;
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(TemplateMimeType),
                  Bytes(WrapClipboardBlock(WriteTemplate(form->artery().DiagramParms))));
    Clipboard().setMimeData(data.release());
    return true;
}

bool TClipboardCommands::EditPasteExecute()
{
    const QMimeData *data = Clipboard().mimeData();
    if (!data)
        return false;
    // Diagram comes before template and template before intersection, so data offering several of
    // these formats pastes as the first one found.
    if (Offers(data, DiagramMimeType))
        return pasteDiagram(*data);
    if (Offers(data, TemplateMimeType))
        return pasteTemplate(*data);
    if (Offers(data, IntersectionMimeType))
        return pasteIntersection(*data);
    return false;
}

bool TClipboardCommands::pasteDiagram(const QMimeData &data)
{
    TNetwork &network = m_main.document();
    // PasteDiagramBlock returns an empty optional on failure; the value itself is not used here.
    const std::optional<int> first =
        PasteDiagramBlock(Block(data, DiagramMimeType), network, m_main.prompter(),
                          m_main.preferences(), &m_main.undoList());
    if (!first)
        return false;
    // A cycle taken from the pasted diagram rescales the others.
    for (TDiagramForm *form : m_main.diagramWindows().forms())
        form->Repaint();
    // The windows and the outline follow.
    m_main.NotifyStructureChanged();
    m_main.ActiveWindowChanged(m_main.mdiArea()->activeSubWindow());
    return true;
}

bool TClipboardCommands::pasteTemplate(const QMimeData &data)
{
    TNetwork &network = m_main.document();
    // With no artery in the document there is nothing to take the template, so the paste does
    // nothing.
    if (network.arteries().empty())
        return false;
    // Unwrapping fails on a block that is not a wrapped template, and the paste ends.
    const auto payload = UnwrapClipboardBlock(Block(data, TemplateMimeType));
    if (!payload)
        return false;
    // ReadTemplate takes the prompter and yields nothing when the template cannot be read.
    const std::optional<TDiagramTemplate> form = ReadTemplate(*payload, m_main.prompter());
    if (!form)
        return false;
    // The current artery takes it, or else the first.
    TDiagramForm *current = m_main.CurrentArteryWindow(true);
    TDiagramArterial &artery = current ? current->artery() : *network.arteries().front();
    ApplyTemplate(network, &artery, *form, m_main.preferences(), TextWidthInches);
    // A new size or scale (the synchronised ones too) lays the windows out again.
    TDocumentObserver &windows = *m_main.undoList().context().Observer;
    for (const auto &each : network.arteries())
        windows.ArteryChanged(*each, true);
    m_main.RefreshCommandState();
    return true;
}

bool TClipboardCommands::pasteIntersection(const QMimeData &data)
{
    TDiagramForm *form = m_main.activeDiagram();
    // With no active window, artery and after stay null and are passed on as they are.
    TDiagramArterial *artery = form ? &form->artery() : nullptr;
    const IntersectionLink *after = form ? form->selectedIntersection() : nullptr;
    if (form)
        form->Repaint();
    IntersectionLink *pasted = PasteIntersectionBlock(
        Block(data, IntersectionMimeType), m_main.document(), artery, after, m_main.preferences(),
        m_main.prompter(), &m_main.undoList(), TextWidthInches);
    if (!pasted)
        return false;
    // The new intersection changes the window's pages, so page starts are recomputed before the
    // repaint.
    form->RecomputePageStarts();
    form->Repaint();
    m_main.NotifyStructureChanged();
    return true;
}

} // namespace korva
