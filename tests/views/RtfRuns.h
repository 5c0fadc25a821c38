#pragma once

// The text of a document as blocks of formatted runs, for comparing what the
// RTF reader made with what was expected.

#include <QString>
#include <ostream>
#include <vector>

class QTextDocument;

namespace korva::test {

struct TRun
{
    QString Text;
    QString Family;
    double Points = 12;
    QString Styles; // "b", "i", "u", "s" in this order, for those set
    QString Fore; // "#rrggbb", or empty for the automatic colour
    QString Back;

    bool operator==(const TRun &) const = default;
};

struct TBlock
{
    char Align = 'l'; // l, c, r, j
    int Left = 0; // twips
    int Right = 0;
    int First = 0;
    std::vector<TRun> Runs;

    bool operator==(const TBlock &) const = default;
};

// Adjacent fragments with the same format make one run.
std::vector<TBlock> Blocks(const QTextDocument &doc);

void PrintTo(const TRun &run, std::ostream *os);
void PrintTo(const TBlock &block, std::ostream *os);

} // namespace korva::test
