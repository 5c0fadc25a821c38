#pragma once

// The program's own HTML help, shipped in the "help" folder beside it and
// shown in the desktop's browser.

class QString;

namespace korva {

// True when the help pages were installed with the program.
bool HelpAvailable();

// Shows the page of a help topic, or the contents page when the topic has
// no page of its own.
void ShowHelpTopic(int topic);

// Shows a page of the help folder by its file name, or the contents page
// when there is no such page.
void ShowHelpPage(const QString &page);

} // namespace korva
