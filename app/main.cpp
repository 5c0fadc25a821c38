// KorvaWin: the desktop program for the signal timing of arteries.

#include "HelpCommands.h"
#include "MainMDI.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvara"));
    QApplication::setApplicationName(QStringLiteral("KorvaWin"));
    // TUpdateCheck reads this as the current version to compare with the feed.
    QApplication::setApplicationVersion(QStringLiteral("6.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvara for Windows"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A diagram file to open."),
                                 QStringLiteral("[file]"));
    // process handles --help itself, and it ends the program on that option or on an unknown one.
    parser.process(app);

    korva::TKORVAMainMDI window(std::make_unique<korva::TSettingsStore>());
    // Only the first positional argument is used, and any others are ignored.
    if (!parser.positionalArguments().isEmpty())
        window.setStartupFile(parser.positionalArguments().constFirst());
    window.show();
    // StartUp runs after show, once the window is on screen.
    window.helpCommands().StartUp();
    return app.exec();
}
