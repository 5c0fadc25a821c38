/*
 * Flattens a QTextDocument into TBlock and TRun values that tests compare with == and that gtest
 * prints on failure. Blocks reads each block's alignment and margins, turns every fragment's
 * character format into a run through RunOf, and merges neighbours that differ only in text.
 */
#include "RtfRuns.h"

#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

namespace korva::test {

namespace {

TRun RunOf(const QTextCharFormat &f)
{
    TRun run;
    const QStringList families = f.fontFamilies().toStringList();
    run.Family = families.isEmpty() ? QString() : families.front();
    run.Points = f.fontPointSize();
    // Any weight from DemiBold up counts as bold, and the style letters are appended in the fixed
    // order b, i, u, s.
    if (f.fontWeight() >= QFont::DemiBold)
        run.Styles += 'b';
    if (f.fontItalic())
        run.Styles += 'i';
    if (f.fontUnderline())
        run.Styles += 'u';
    if (f.fontStrikeOut())
        run.Styles += 's';
    // Colours are read only when the format sets them, so an automatic colour stays empty instead
    // of becoming black.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        run.Fore = f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        run.Back = f.background().color().name();
    return run;
}

char AlignOf(Qt::Alignment a)
{
    // Centre is tested before right and justify; any other value, including none, gives 'l'.
    if (a & Qt::AlignHCenter)
        return 'c';
    if (a & Qt::AlignRight)
        return 'r';
    if (a & Qt::AlignJustify)
        return 'j';
    return 'l';
}

} // namespace

std::vector<TBlock> Blocks(const QTextDocument &doc)
{
    std::vector<TBlock> blocks;
    // A QTextDocument always has a block, so even an empty document gives one TBlock with no runs.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        TBlock block;
        const QTextBlockFormat bf = b.blockFormat();
        block.Align = AlignOf(bf.alignment());
        // lround rounds halves away from zero, so 719.5 becomes 720.
        block.Left = static_cast<int>(std::lround(bf.leftMargin()));
        block.Right = static_cast<int>(std::lround(bf.rightMargin()));
        block.First = static_cast<int>(std::lround(bf.textIndent()));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            TRun run = RunOf(it.fragment().charFormat());
            run.Text = it.fragment().text();
            if (!block.Runs.empty()) {
                TRun &last = block.Runs.back();
                // The probe has the new format and the old text, so == compares formats only.
                // Fragments "Ca" and "fé" in one format become the run "Café".
                TRun probe = run;
                probe.Text = last.Text;
                if (probe == last) {
                    last.Text += run.Text;
                    continue;
                }
            }
            block.Runs.push_back(run);
        }
        blocks.push_back(block);
    }
    return blocks;
}

void PrintTo(const TRun &r, std::ostream *os)
{
    *os << '"' << r.Text.toStdString() << "\" " << r.Family.toStdString() << ' ' << r.Points
        << "pt [" << r.Styles.toStdString() << "] " << r.Fore.toStdString() << '/'
        << r.Back.toStdString();
}

void PrintTo(const TBlock &b, std::ostream *os)
{
    *os << "{" << b.Align << " li" << b.Left << " ri" << b.Right << " fi" << b.First << ":";
    for (const TRun &r : b.Runs) {
        *os << "\n    ";
        PrintTo(r, os);
    }
    *os << "}";
}

} // namespace korva::test
