/*
 * Wires the main window's Help actions to handlers, creates the update checker and the F1 filter,
 * and registers this object as the help viewer so program-wide help calls reach its help window.
 * The help window is built on first use from the help file and cache folder held at that moment,
 * and is built again if it has been destroyed. StartUp runs after the main window shows, and the
 * sample-diagram command does nothing until a handler is supplied.
 */
#include "HelpCommands.h"

#include "AboutBox.h"
#include "CommandActions.h"
#include "HelpCollection.h"
#include "HelpKey.h"
#include "HelpWindow.h"
#include "MainMDI.h"
#include "UpdateCheck.h"
#include "model/HelpTopics.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

namespace korva {

THelpCommands::THelpCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
    , m_helpFile(THelpCollection::defaultHelpFile())
    , m_cacheFolder(THelpCollection::defaultCacheFolder())
{
    TCommandActions &commands = main.commands();
    HelpContents = commands.action(TCommand::HelpContents);
    HelpCommands = commands.action(TCommand::HelpCommands);
    HelpSearch = commands.action(TCommand::HelpSearch);
    HelpFrequentQuestions = commands.action(TCommand::HelpFrequentQuestions);
    HelpOnHelp = commands.action(TCommand::HelpOnHelp);
    HelpSampleDiagram = commands.action(TCommand::HelpSampleDiagram);
    HelpCheckForUpdates = commands.action(TCommand::HelpCheckForUpdates);
    HelpAbout1 = commands.action(TCommand::HelpAbout1);
    commands.setHandler(TCommand::HelpContents, [this] { HelpContentsExecute(); });
    commands.setHandler(TCommand::HelpCommands, [] { ShowHelpPage(help::page::Commands); });
    commands.setHandler(TCommand::HelpSearch, [this] { HelpSearchExecute(); });
    commands.setHandler(TCommand::HelpFrequentQuestions,
                        [] { ShowHelpPage(help::page::FrequentQuestions); });
    commands.setHandler(TCommand::HelpOnHelp, [] { ShowHelpPage(help::page::UsingHelp); });
    commands.setHandler(TCommand::HelpAbout1, [this] { HelpAbout1Execute(); });

    // The checker gets a callback instead of the prompter itself, so it reaches the main window's
    // prompter only when it needs one.
    m_updateCheck = new TUpdateCheck(
        main.settings(), [this]() -> TPrompter & { return m_main.prompter(); }, this);
    commands.setHandler(TCommand::HelpCheckForUpdates, [this] { m_updateCheck->checkNow(); });
    // A check under way is dropped, not answered, when the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, m_updateCheck, &TUpdateCheck::cancel);

    m_helpKey = new THelpKey(this);
    // From here on, program-wide help requests are routed to this object.
    SetHelpViewer(this);
}

THelpCommands::~THelpCommands()
{
    // The viewer is cleared only if it is still this object, so a viewer registered later by
    // someone else stays in place.
    if (CurrentHelpViewer() == this)
        SetHelpViewer(nullptr);
    // The help window is created without a parent, so it is deleted here; the QPointer reads null
    // if the window was already destroyed, making this a no-op.
    delete m_window;
}

void THelpCommands::setHelpLocation(const QString &helpFile, const QString &cacheFolder)
{
    m_helpFile = helpFile;
    m_cacheFolder = cacheFolder;
}

void THelpCommands::StartUp()
{
    m_splash = TAboutBox::ShowSplash(&m_main);
    m_updateCheck->startAutomatic();
}

void THelpCommands::setSampleDiagramHandler(std::function<void()> handler)
{
    // The command is bound only when no handler existed before; later calls just swap the function
    // the bound lambda calls. The command state is refreshed each time so the action's enabled
    // state follows the handler.
    const bool first = !m_sampleDiagram;
    m_sampleDiagram = std::move(handler);
    if (first && m_sampleDiagram)
        m_main.commands().setHandler(TCommand::HelpSampleDiagram, [this] { m_sampleDiagram(); });
    m_main.RefreshCommandState();
}

bool THelpCommands::available() const
{
    // Only the file's existence is checked here, not whether it can actually be registered.
    return QFileInfo::exists(m_helpFile);
}

void THelpCommands::showTopic(int topic)
{
    window().showTopic(topic);
}

void THelpCommands::showPage(const QString &page)
{
    window().showPage(page);
}

THelpWindow *THelpCommands::helpWindow() const
{
    return m_window;
}

TAboutBox *THelpCommands::splash() const
{
    return m_splash;
}

THelpWindow &THelpCommands::window()
{
    // Because m_window is a QPointer, a window destroyed elsewhere reads as null and is rebuilt
    // with the current location.
    if (!m_window)
        m_window = new THelpWindow(m_helpFile, m_cacheFolder);
    return *m_window;
}

void THelpCommands::HelpContentsExecute()
{
    window().showContents();
}

void THelpCommands::HelpSearchExecute()
{
    window().showSearch();
}

void THelpCommands::HelpAbout1Execute()
{
    // A modal about box on the stack, run to completion before this returns.
    TAboutBox about(TAboutBox::TMode::About, &m_main);
    about.exec();
}

} // namespace korva
