#include "ClipboardCommands.h"

#include "CurrentArtery.h"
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

QByteArray Bytes(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

std::vector<std::uint8_t> Block(const QMimeData &data, const char *format)
{
    const QByteArray bytes = data.data(QString::fromLatin1(format));
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool Offers(const QMimeData *data, const char *format)
{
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
    EditCutDiagram = makeAction("EditCutDiagram", QStringLiteral("&Diagram"));
    EditCutIntersection = makeAction("EditCutIntersection", QStringLiteral("&Intersection"));
    EditCopyDiagram = makeAction("EditCopyDiagram", QStringLiteral("&Diagram"));
    EditCopyIntersection = makeAction("EditCopyIntersection", QStringLiteral("&Intersection"));
    EditCopyTemplate = makeAction("EditCopyTemplate", QStringLiteral("&Template"));
    EditPaste = makeAction("EditPaste", QStringLiteral("&Paste"));
    EditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    EditPaste->setIcon(main.style()->standardIcon(QStyle::SP_DialogApplyButton));

    connect(EditCutDiagram, &QAction::triggered, this, &TClipboardCommands::EditCutDiagramExecute);
    connect(EditCopyDiagram, &QAction::triggered, this,
            &TClipboardCommands::EditCopyDiagramExecute);
    connect(EditCutIntersection, &QAction::triggered, this,
            &TClipboardCommands::EditCutIntersectionExecute);
    connect(EditCopyIntersection, &QAction::triggered, this,
            &TClipboardCommands::EditCopyIntersectionExecute);
    connect(EditCopyTemplate, &QAction::triggered, this,
            &TClipboardCommands::EditCopyTemplateExecute);
    connect(EditPaste, &QAction::triggered, this, &TClipboardCommands::EditPasteExecute);

    connect(&Clipboard(), &QClipboard::dataChanged, this, &TClipboardCommands::refreshState);
    connect(&main.diagramWindows(), &TDiagramWindows::intersectionSelected, this,
            &TClipboardCommands::refreshState);
}

QAction *TClipboardCommands::makeAction(const char *name, const QString &caption)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void TClipboardCommands::addTo(QMenuBar *menuBar, QToolBar *toolBar)
{
    auto *edit = menuBar->findChild<QMenu *>(QStringLiteral("EditMenu"));
    if (!edit)
        edit = menuBar->addMenu(QStringLiteral("&Edit"));
    edit->addSeparator();
    QMenu *cut = edit->addMenu(QStringLiteral("Cu&t"));
    cut->setObjectName(QStringLiteral("EditCutMenu"));
    cut->addAction(EditCutDiagram);
    cut->addAction(EditCutIntersection);
    QMenu *copy = edit->addMenu(QStringLiteral("&Copy"));
    copy->setObjectName(QStringLiteral("EditCopyMenu"));
    copy->addAction(EditCopyDiagram);
    copy->addAction(EditCopyIntersection);
    copy->addAction(EditCopyTemplate);
    edit->addAction(EditPaste);

    toolBar->addSeparator();
    toolBar->addAction(EditPaste);
    refreshState();
}

void TClipboardCommands::refreshState()
{
    const bool net = !m_main.document().arteries().empty();
    const TDiagramForm *active = m_main.activeDiagram();
    const bool selected = active && active->selectedIntersection();
    EditCutDiagram->setEnabled(net);
    EditCopyDiagram->setEnabled(net);
    EditCutIntersection->setEnabled(selected);
    EditCopyIntersection->setEnabled(selected);
    EditCopyTemplate->setEnabled(net);

    const QMimeData *data = Clipboard().mimeData();
    EditPaste->setEnabled((data && data->hasText()) || Offers(data, DiagramMimeType)
                          || (net && Offers(data, TemplateMimeType))
                          || (selected && Offers(data, IntersectionMimeType)));
}

void TClipboardCommands::refuse(const char *text, int helpTopic)
{
    m_main.prompter().ask(TMessageKind::Error, text, BtnOk | BtnHelp, helpTopic);
}

bool TClipboardCommands::EditCopyDiagramExecute()
{
    TDiagramForm *form = CurrentArteryForm(m_main, true);
    if (!form) {
        refuse(NoArteryToCopyText);
        return false;
    }
    TNetwork &network = m_main.document();
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(DiagramMimeType),
                  Bytes(DiagramClipboardBlock(network, form->artery())));
    data->setData(QStringLiteral("image/svg+xml"),
                  DiagramPicture(*form, network, m_main.preferences()));
    data->setImageData(DiagramBitmap(*form, network, m_main.preferences()));
    Clipboard().setMimeData(data.release());
    return true;
}

bool TClipboardCommands::EditCutDiagramExecute()
{
    TDiagramForm *form = CurrentArteryForm(m_main, true);
    if (!EditCopyDiagramExecute())
        return false;
    TNetwork &network = m_main.document();
    // The only artery goes with its document.
    if (ArteryCount(network) == 1) {
        m_main.fileCommands().FileCloseExecute();
        return true;
    }
    const int number = ArteryNumber(network, &form->artery());
    if (!DeleteArtery(network, number, &m_main.undoList()))
        return false;
    network.Modified = true;
    m_main.diagramWindows().syncWithNetwork();
    m_main.ActiveWindowChanged(m_main.mdiArea()->activeSubWindow());
    return true;
}

bool TClipboardCommands::EditCopyIntersectionExecute()
{
    TDiagramForm *form = m_main.activeDiagram();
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
    TDiagramForm *form = m_main.activeDiagram();
    TDiagramArterial &artery = form->artery();
    const int position = IntersectionNumber(artery, form->selectedIntersection());
    // The window lets go of the intersection before it goes.
    form->Repaint();
    TNetwork &network = m_main.document();
    if (!DeleteIntersection(network, artery, position, m_main.preferences(), m_main.prompter(),
                            TextWidthInches, &m_main.undoList()))
        return false;
    network.Modified = true;
    ComputeAllBands(network, m_main.preferences().Layout);
    form->RecomputePageStarts();
    form->Repaint();
    m_main.RefreshCommandState();
    return true;
}

bool TClipboardCommands::EditCopyTemplateExecute()
{
    TDiagramForm *form = CurrentArteryForm(m_main, true);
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
    const std::optional<int> first =
        PasteDiagramBlock(Block(data, DiagramMimeType), network, m_main.prompter(),
                          m_main.preferences(), &m_main.undoList());
    if (!first)
        return false;
    // A cycle taken from the pasted diagram rescales the others.
    for (TDiagramForm *form : m_main.diagramWindows().forms())
        form->Repaint();
    m_main.diagramWindows().syncWithNetwork();
    m_main.ActiveWindowChanged(m_main.mdiArea()->activeSubWindow());
    return true;
}

bool TClipboardCommands::pasteTemplate(const QMimeData &data)
{
    TNetwork &network = m_main.document();
    if (network.arteries().empty())
        return false;
    const auto payload = UnwrapClipboardBlock(Block(data, TemplateMimeType));
    if (!payload)
        return false;
    const std::optional<TDiagramTemplate> form = ReadTemplate(*payload, m_main.prompter());
    if (!form)
        return false;
    // The current artery takes it, or else the first.
    TDiagramForm *current = CurrentArteryForm(m_main, true);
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
    TDiagramArterial *artery = form ? &form->artery() : nullptr;
    const IntersectionLink *after = form ? form->selectedIntersection() : nullptr;
    if (form)
        form->Repaint();
    IntersectionLink *pasted = PasteIntersectionBlock(
        Block(data, IntersectionMimeType), m_main.document(), artery, after, m_main.preferences(),
        m_main.prompter(), &m_main.undoList(), TextWidthInches);
    if (!pasted)
        return false;
    form->RecomputePageStarts();
    form->Repaint();
    m_main.RefreshCommandState();
    return true;
}

} // namespace korva
