#include "HelpCommands.h"

#include "AboutBox.h"
#include "HelpCollection.h"
#include "HelpKey.h"
#include "HelpWindow.h"
#include "MainMDI.h"
#include "UpdateCheck.h"
#include "model/HelpTopics.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace korva {

THelpCommands::THelpCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
    , m_helpFile(THelpCollection::defaultHelpFile())
    , m_cacheFolder(THelpCollection::defaultCacheFolder())
{
    HelpContents = makeAction("HelpContents", QStringLiteral("&Contents"));
    connect(HelpContents, &QAction::triggered, this, &THelpCommands::HelpContentsExecute);
    HelpCommands = makeAction("HelpCommands", QStringLiteral("Co&mmands"));
    connect(HelpCommands, &QAction::triggered, this, [] { ShowHelpPage(help::page::Commands); });
    HelpSearch = makeAction("HelpSearch", QStringLiteral("&Search for Help On"));
    connect(HelpSearch, &QAction::triggered, this, &THelpCommands::HelpSearchExecute);
    HelpFrequentQuestions =
        makeAction("HelpFrequentQuestions", QStringLiteral("&Frequent Questions"));
    connect(HelpFrequentQuestions, &QAction::triggered, this,
            [] { ShowHelpPage(help::page::FrequentQuestions); });
    HelpOnHelp = makeAction("HelpOnHelp", QStringLiteral("&How to Use Help"));
    connect(HelpOnHelp, &QAction::triggered, this, [] { ShowHelpPage(help::page::UsingHelp); });
    HelpSampleDiagram = makeAction("HelpSampleDiagram", QStringLiteral("&Sample Diagram File..."));
    HelpSampleDiagram->setEnabled(false);
    connect(HelpSampleDiagram, &QAction::triggered, this, [this] {
        if (m_sampleDiagram)
            m_sampleDiagram();
    });
    HelpCheckForUpdates =
        makeAction("HelpCheckForUpdates", QStringLiteral("Check for &Updates..."));
    HelpAbout1 = makeAction("HelpAbout1", QStringLiteral("&About..."));
    connect(HelpAbout1, &QAction::triggered, this, &THelpCommands::HelpAbout1Execute);

    m_updateCheck = new TUpdateCheck(
        main.settings(), [this]() -> TPrompter & { return m_main.prompter(); }, this);
    connect(HelpCheckForUpdates, &QAction::triggered, m_updateCheck, &TUpdateCheck::checkNow);
    // A check under way is dropped, not answered, when the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, m_updateCheck, &TUpdateCheck::cancel);

    m_helpKey = new THelpKey(this);
    SetHelpViewer(this);
}

THelpCommands::~THelpCommands()
{
    if (CurrentHelpViewer() == this)
        SetHelpViewer(nullptr);
    delete m_window;
}

QAction *THelpCommands::makeAction(const char *name, const QString &caption)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void THelpCommands::addTo(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(QStringLiteral("&Help"));
    menu->setObjectName(QStringLiteral("HelpMenu"));
    menu->addActions({HelpContents, HelpCommands, HelpSearch, HelpFrequentQuestions, HelpOnHelp});
    menu->addSeparator();
    menu->addAction(HelpSampleDiagram);
    menu->addSeparator();
    menu->addAction(HelpCheckForUpdates);
    menu->addAction(HelpAbout1);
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
    m_sampleDiagram = std::move(handler);
    HelpSampleDiagram->setEnabled(bool(m_sampleDiagram));
}

bool THelpCommands::available() const
{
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
    TAboutBox about(TAboutBox::TMode::About, &m_main);
    about.exec();
}

} // namespace korva
