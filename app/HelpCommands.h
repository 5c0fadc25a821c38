#pragma once

// The Help menu: the help window's contents and search, the commands and
// frequent-questions pages, how to use help, a sample diagram, the check for
// updates and the about box. It shows every page of the program (Help
// buttons, message boxes and F1 come here) and runs the start-up greeting.

#include "views/HelpPages.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;

namespace korva {

class TAboutBox;
class THelpKey;
class THelpWindow;
class TKORVAMainMDI;
class TUpdateCheck;

class THelpCommands : public QObject, public THelpViewer
{
    Q_OBJECT
public:
    explicit THelpCommands(TKORVAMainMDI &main);
    ~THelpCommands() override;

    // Where the help file and the user's copy of its collection are; the
    // program's own unless set before the first page is shown.
    void setHelpLocation(const QString &helpFile, const QString &cacheFolder);

    // After the main window first shows: the greeting, and the automatic
    // check for updates.
    void StartUp();

    // The handler of "&Sample Diagram File..."; the command stays disabled
    // until one is set. The actions are the main window's, from its table.
    void setSampleDiagramHandler(std::function<void()> handler);

    bool available() const override;
    void showTopic(int topic) override;
    void showPage(const QString &page) override;

    // Created with the first page shown.
    THelpWindow *helpWindow() const;
    TUpdateCheck &updateCheck() { return *m_updateCheck; }
    TAboutBox *splash() const;

    void HelpContentsExecute();
    void HelpSearchExecute();
    void HelpAbout1Execute();

    QAction *HelpContents = nullptr;
    QAction *HelpCommands = nullptr;
    QAction *HelpSearch = nullptr;
    QAction *HelpFrequentQuestions = nullptr;
    QAction *HelpOnHelp = nullptr;
    QAction *HelpSampleDiagram = nullptr;
    QAction *HelpCheckForUpdates = nullptr;
    QAction *HelpAbout1 = nullptr;

private:
    THelpWindow &window();

    TKORVAMainMDI &m_main;
    QString m_helpFile;
    QString m_cacheFolder;
    QPointer<THelpWindow> m_window;
    QPointer<TAboutBox> m_splash;
    THelpKey *m_helpKey = nullptr;
    TUpdateCheck *m_updateCheck = nullptr;
    std::function<void()> m_sampleDiagram;
};

} // namespace korva
