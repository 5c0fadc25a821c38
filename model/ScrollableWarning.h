#pragma once

// A warning that lists many lines under one text, shown in a window of its
// own whose list scrolls (KorvaWin), printed by the command-line tool.

#include <string>
#include <vector>

namespace korva {

struct TScrollableWarning
{
    std::string Caption = "Warning";
    std::string Text; // above the list
    std::vector<std::string> Lines; // "\t" starts an indented line
    int HelpTopic = 0;

    bool empty() const { return Lines.empty(); }
};

} // namespace korva
