#pragma once

// The program's own HTML help, shipped in the "help" folder beside it and
// shown in the desktop's browser.

namespace korva {

// True when the help pages were installed with the program.
bool HelpAvailable();

// Shows the page of a help topic, or the contents page when the topic has
// no page of its own.
void ShowHelpTopic(int topic);

} // namespace korva
