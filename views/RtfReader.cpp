/*
 * Reads RTF bytes into a QTextDocument in a single pass. Braces push and pop a GroupState,
 * backslashes start control words or symbols, and plain bytes go to the font table, the colour
 * table or the text, depending on the group's destination. Text builds up in one run with a single
 * character format and is written to the cursor before any format change, destination change or
 * group close. A paragraph break is only recorded at first; its block is inserted when text next
 * arrives. As a result the block format captured at the break belongs to the paragraph the break
 * ends, and a trailing break adds no empty block.
 */
#include "RtfReader.h"

#include "model/Text1252.h"
#include "views/SymbolFont.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korva {

namespace {

// Where the bytes of a group go; Skip drops everything until the group that set it closes, since
// closing restores the outer state.
enum class Destination : std::uint8_t { Text, FontTable, ColorTable, Skip };

// Properties that a group saves and restores.
struct GroupState
{
    Destination Dest = Destination::Text;
    int Font = -1;
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int Fore = 0;
    int Back = 0;
    int UnicodeSkip = 1;
    Qt::Alignment Align = Qt::AlignLeft;
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
};

// Number comes from \fN, and Symbol is set when the name is "Symbol" in any case, so its bytes are
// mapped through SymbolFontChar.
struct FontEntry
{
    int Number = 0;
    QString Name;
    bool Symbol = false;
};

// Groups deeper than this are read as part of their parent.
constexpr std::size_t MaxDepth = 256;
// Longer control words are still read in full but compared by their first 32 letters only.
constexpr std::size_t MaxWordLength = 32;
constexpr int MaxColors = 1024;
constexpr int MaxFonts = 1024;

// Destinations whose content is not text of the document.
// clang-format off
constexpr std::string_view SkippedDestinations[] = {
    "annotation", "atnauthor", "atnid", "author", "bkmkend", "bkmkstart", "buptim",
    "colorschememapping", "comment", "creatim", "datastore", "doccomm", "fldinst", "filetbl",
    "footer", "footerf", "footerl", "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc",
    "generator", "header", "headerf", "headerl", "headerr", "info", "keywords", "latentstyles",
    "listoverridetable", "listtable", "nonshppict", "object", "operator", "pict", "pn", "printim",
    "private", "revtbl", "revtim", "rsidtbl", "stylesheet", "subject", "tc", "template",
    "themedata", "title", "txe", "xe", "xmlnstbl"};
// clang-format on

class Reader
{
public:
    // Only views the bytes, so they must stay alive until Run returns.
    Reader(std::string_view bytes, QTextDocument &doc)
        : in(bytes)
        , cursor(&doc)
    { }

    void Run()
    {
        while (pos < in.size()) {
            const char c = in[pos++];
            if (c == '{')
                Open();
            else if (c == '}')
                Close();
            else if (c == '\\')
                Control();
            else if (c != '\r' && c != '\n')
                Byte(static_cast<unsigned char>(c));
        }
        // Any run still open is written out first. The last block then gets one of three formats:
        // the pending break's format, or the format captured when the outermost group closed (if
        // every group has closed), or the format now in effect.
        Flush();
        cursor.setBlockFormat(breakPending                        ? pendingBlock
                                  : stack.empty() && closingBlock ? *closingBlock
                                                                  : BlockFormat());
    }

private:
    // Groups past MaxDepth only raise overflow, so their matching Close pops nothing and they keep
    // their parent's state.
    void Open()
    {
        starred = false;
        skip = 0;
        if (stack.size() >= MaxDepth) {
            ++overflow;
            return;
        }
        stack.push_back(state);
    }

    // A starred marker or a pending Unicode skip never carries across a group boundary.
    void Close()
    {
        starred = false;
        skip = 0;
        if (overflow > 0) {
            --overflow;
            return;
        }
        if (stack.empty())
            return;
        if (state.Dest == Destination::FontTable)
            EndFontEntry();
        // The run must be written under the inner group's format before the outer state comes
        // back.
        Flush();
        // The last paragraph keeps what was set for it when the document closes.
        if (stack.size() == 1 && state.Dest == Destination::Text)
            closingBlock = BlockFormat();
        const Destination inner = state.Dest;
        state = stack.back();
        stack.pop_back();
        // A font table written with one group per font goes on after each.
        if (inner == Destination::FontTable && state.Dest == Destination::FontTable)
            fontName.clear();
    }

    // Parses a control: a non-letter after the backslash is a control symbol; otherwise letters,
    // then an optional signed number, then one space taken as a delimiter.
    void Control()
    {
        if (pos >= in.size())
            return;
        const char c = in[pos];
        if (!IsLetter(c)) {
            ++pos;
            Symbol(c);
            return;
        }
        const std::size_t start = pos;
        while (pos < in.size() && IsLetter(in[pos]))
            ++pos;
        const std::string_view word = in.substr(start, std::min(pos - start, MaxWordLength));
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A minus sign counts only when a digit follows it; otherwise it is left to be read as
        // text.
        if (pos < in.size() && in[pos] == '-' && pos + 1 < in.size() && IsDigit(in[pos + 1])) {
            negative = true;
            ++pos;
        }
        while (pos < in.size() && IsDigit(in[pos])) {
            hasParam = true;
            // Accumulation stops once the value reaches 1e8, so it stays within int. For example,
            // the digits 123456789012 give 123456789, and the remaining digits are consumed
            // without effect.
            if (param < 100000000)
                param = param * 10 + (in[pos] - '0');
            ++pos;
        }
        if (pos < in.size() && in[pos] == ' ')
            ++pos;
        Word(word, hasParam, static_cast<int>(negative ? -param : param));
    }

    void Symbol(char c)
    {
        switch (c) {
        case '*':
            starred = true;
            return;
        // \'hh is one byte. A truncated escape at the end ends the input, and bad hex digits drop
        // the byte but still consume two characters.
        case '\'': {
            if (pos + 2 > in.size()) {
                pos = in.size();
                return;
            }
            const int hi = HexValue(in[pos]);
            const int lo = HexValue(in[pos + 1]);
            pos += 2;
            if (hi >= 0 && lo >= 0)
                Byte(static_cast<unsigned char>(hi * 16 + lo));
            return;
        }
        case '~':
            Char(u'\u00A0');
            return;
        case '_':
            Char(u'\u2011');
            return;
        // A backslash before a line break acts as \par.
        case '\r':
        case '\n':
            Paragraph();
            return;
        case '\\':
        case '{':
        case '}':
            Byte(static_cast<unsigned char>(c));
            return;
        default:
            return;
        }
    }

    void Word(std::string_view w, bool hasParam, int n)
    {
        // A word without a number, or with a non-zero one, switches on: \b turns bold on and \b0
        // turns it off.
        const bool on = !hasParam || n != 0;
        // Whatever word follows \*, its group becomes Skip.
        if (std::exchange(starred, false) && state.Dest != Destination::Skip) {
            Flush();
            state.Dest = Destination::Skip;
            return;
        }
        // \bin is handled before the Skip check, so binary data is passed over even in skipped
        // groups and its bytes are never read as braces or controls.
        if (w == "bin") {
            // Binary data is never text; its stated length is bounded by what is left.
            if (hasParam && n > 0)
                pos += std::min<std::size_t>(static_cast<std::size_t>(n), in.size() - pos);
            return;
        }
        if (state.Dest == Destination::Skip)
            return;
        if (w == "fonttbl") {
            BeginDestination(Destination::FontTable);
        } else if (w == "colortbl") {
            BeginDestination(Destination::ColorTable);
            colors.clear();
            color = QColor(0, 0, 0);
            colorSet = false;
        } else if (std::find(std::begin(SkippedDestinations), std::end(SkippedDestinations), w)
                   != std::end(SkippedDestinations)) {
            BeginDestination(Destination::Skip);
        } else if (state.Dest == Destination::FontTable) {
            FontTableWord(w, n);
        } else if (state.Dest == Destination::ColorTable) {
            ColorTableWord(w, n);
        } else {
            TextWord(w, hasParam, n, on);
        }
    }

    void BeginDestination(Destination d)
    {
        // Text already gathered is written before the destination changes, so it stays in the
        // document.
        Flush();
        state.Dest = d;
    }

    void FontTableWord(std::string_view w, int n)
    {
        // Each \f in the table closes the entry before it, so a missing ';' still records the
        // previous font.
        if (w == "f") {
            EndFontEntry();
            fontNumber = n;
            fontName.clear();
        } else if (w == "fcharset") {
            // Only 0 (Western) and 2 (symbol) are written by the controls we
            // read; bytes are taken as Windows-1252 unless the font is "Symbol".
        }
    }

    void ColorTableWord(std::string_view w, int n)
    {
        // A colour entry counts as set once any of its components is given; an entry written as
        // ';' alone stores an invalid colour, which leaves text at its default.
        const int v = std::clamp(n, 0, 255);
        if (w == "red")
            color.setRed(v);
        else if (w == "green")
            color.setGreen(v);
        else if (w == "blue")
            color.setBlue(v);
        else
            return;
        colorSet = true;
    }

    void TextWord(std::string_view w, bool hasParam, int n, bool on)
    {
        if (w == "par") {
            Paragraph();
        } else if (w == "line") {
            Char(QChar::LineSeparator);
        } else if (w == "tab") {
            Char(u'\t');
        } else if (w == "u") {
            skip = 0;
            // Signed 16-bit codes; anything else is not a character.
            const int code = n < -32768 || n > 65535 ? 0xFFFD : n < 0 ? n + 65536 : n;
            Char(static_cast<char16_t>(code));
            skip = state.UnicodeSkip;
        } else if (w == "uc") {
            state.UnicodeSkip = std::clamp(n, 0, 16);
        } else if (w == "bullet") {
            Char(u'\u2022');
        } else if (w == "emdash") {
            Char(u'\u2014');
        } else if (w == "endash") {
            Char(u'\u2013');
        } else if (w == "lquote") {
            Char(u'\u2018');
        } else if (w == "rquote") {
            Char(u'\u2019');
        } else if (w == "ldblquote") {
            Char(u'\u201C');
        } else if (w == "rdblquote") {
            Char(u'\u201D');
        } else if (w == "deff") {
            // \deff also becomes the current font, and \plain falls back to it.
            defaultFont = state.Font = n;
        } else if (w == "pard") {
            state.Align = Qt::AlignLeft;
            state.LeftIndent = state.RightIndent = state.FirstIndent = 0;
        } else if (w == "ql" || w == "qc" || w == "qr" || w == "qj") {
            state.Align = w == "qc" ? Qt::AlignHCenter
                : w == "qr"         ? Qt::AlignRight
                : w == "qj"         ? Qt::AlignJustify
                                    : Qt::AlignLeft;
        } else if (w == "li") {
            state.LeftIndent = n;
        } else if (w == "ri") {
            state.RightIndent = n;
        } else if (w == "fi") {
            state.FirstIndent = n;
        } else {
            CharacterWord(w, hasParam, n, on);
        }
    }

    void CharacterWord(std::string_view w, bool hasParam, int n, bool on)
    {
        // The state changes on a copy, and the run is written only when a known word really
        // applies, so the text before the word keeps the format it was gathered with.
        GroupState s = state;
        if (w == "plain") {
            s.Font = defaultFont;
            s.HalfPoints = 24;
            s.Bold = s.Italic = s.Underline = s.Strike = false;
            s.Fore = s.Back = 0;
        } else if (w == "f") {
            s.Font = n;
        } else if (w == "fs") {
            // A missing or non-positive size resets to 12 pt; larger sizes stop at 3276
            // half-points.
            s.HalfPoints = hasParam && n > 0 ? std::min(n, 3276) : 24;
        } else if (w == "b") {
            s.Bold = on;
        } else if (w == "i") {
            s.Italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash") {
            s.Underline = on;
        } else if (w == "ulnone") {
            s.Underline = false;
        } else if (w == "strike") {
            s.Strike = on;
        } else if (w == "cf") {
            s.Fore = n;
        } else if (w == "highlight") {
            s.Back = n;
        } else {
            return; // words this reader does not know are ignored
        }
        Flush();
        state = s;
    }

    void Byte(unsigned char b)
    {
        // In the font table, bytes build the font name (at most 256 characters, control bytes
        // dropped), and ';' ends the entry.
        if (state.Dest == Destination::FontTable) {
            if (b == ';')
                EndFontEntry();
            else if (fontName.size() < 256 && b >= 0x20)
                fontName += QString::fromStdString(
                    Cp1252ToUtf8(std::string_view(reinterpret_cast<const char *>(&b), 1)));
            return;
        }
        if (state.Dest == Destination::ColorTable) {
            if (b == ';')
                EndColor();
            return;
        }
        if (state.Dest != Destination::Text)
            return;
        if (skip > 0) {
            --skip;
            return;
        }
        // Under a Symbol font, bytes map through the symbol table instead of Windows-1252.
        if (const FontEntry *f = CurrentFont(); f && f->Symbol)
            Char(SymbolFontChar(b));
        else {
            const char c = static_cast<char>(b);
            AppendText(QString::fromStdString(Cp1252ToUtf8(std::string_view(&c, 1))));
        }
    }

    void Char(char16_t c)
    {
        if (state.Dest != Destination::Text)
            return;
        if (skip > 0) {
            --skip; // stands in for the character before it, for readers without Unicode
            return;
        }
        const FontEntry *f = CurrentFont();
        // Symbol-font characters written in the private-use range F020..F0FF map back to their
        // symbol byte.
        if (f && f->Symbol && c >= 0xF020 && c <= 0xF0FF)
            c = SymbolFontChar(static_cast<unsigned char>(c - 0xF000));
        AppendText(QString(QChar(c)));
    }

    void AppendText(QString text)
    {
        // Control characters and the document's own structure marks are not text.
        text.removeIf([](QChar c) {
            return (c < u'\x20' && c != u'\t') || c == QChar::ParagraphSeparator
                || c == QChar::ObjectReplacementCharacter || c == u'\uFDD0' || c == u'\uFDD1';
        });
        // An empty text still counts when a break is pending, so consecutive \par each give a
        // block.
        if (text.isEmpty() && !breakPending)
            return;
        // Writes the ended paragraph with the format captured at its break, then opens the new
        // block.
        if (breakPending) {
            Flush();
            cursor.setBlockFormat(pendingBlock);
            cursor.insertBlock();
            breakPending = false;
        }
        // A run takes its format from the state when its first text arrives.
        if (run.isEmpty())
            runFormat = CharFormat();
        run += text;
    }

    void Paragraph()
    {
        if (state.Dest != Destination::Text)
            return;
        if (breakPending)
            AppendText(QString());
        Flush();
        pendingBlock = BlockFormat();
        breakPending = true;
    }

    void Flush()
    {
        if (run.isEmpty())
            return;
        cursor.insertText(run, runFormat);
        run.clear();
    }

    void EndFontEntry()
    {
        QString name = fontName.trimmed();
        fontName.clear();
        // Entries without a number or a name are dropped. fontNumber is reset so that a second ';'
        // does not add the same font again.
        if (fontNumber < 0)
            return;
        if (fonts.size() < MaxFonts && !name.isEmpty()) {
            const bool symbol = name.compare("Symbol", Qt::CaseInsensitive) == 0;
            fonts.push_back({fontNumber, name, symbol});
        }
        fontNumber = -1;
    }

    void EndColor()
    {
        if (colors.size() < MaxColors)
            colors.push_back(colorSet ? color : QColor());
        color = QColor(0, 0, 0);
        colorSet = false;
    }

    // If a number appears more than once, the first entry with it wins.
    const FontEntry *CurrentFont() const
    {
        for (const FontEntry &f : fonts)
            if (f.Number == state.Font)
                return &f;
        return nullptr;
    }

    QColor TableColor(int index) const
    {
        // Index 0 and out-of-range indices give an invalid colour, which the caller leaves unset.
        if (index <= 0 || index >= static_cast<int>(colors.size()))
            return {};
        return colors[static_cast<std::size_t>(index)];
    }

    QTextCharFormat CharFormat() const
    {
        QTextCharFormat f;
        if (const FontEntry *font = CurrentFont())
            f.setFontFamilies({font->Name});
        f.setFontPointSize(state.HalfPoints / 2.0);
        f.setFontWeight(state.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(state.Italic);
        f.setFontUnderline(state.Underline);
        f.setFontStrikeOut(state.Strike);
        if (const QColor c = TableColor(state.Fore); c.isValid())
            f.setForeground(c);
        if (const QColor c = TableColor(state.Back); c.isValid())
            f.setBackground(c);
        return f;
    }

    QTextBlockFormat BlockFormat() const
    {
        QTextBlockFormat f;
        f.setAlignment(state.Align);
        f.setLeftMargin(state.LeftIndent);
        f.setRightMargin(state.RightIndent);
        f.setTextIndent(state.FirstIndent);
        return f;
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c)
    {
        if (IsDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    std::string_view in;
    std::size_t pos = 0;
    QTextCursor cursor;
    GroupState state;
    std::vector<GroupState> stack;
    // Counts the groups opened past MaxDepth that have not yet closed.
    std::size_t overflow = 0;
    bool starred = false;
    int skip = 0;
    int defaultFont = -1;

    std::vector<FontEntry> fonts;
    int fontNumber = -1;
    QString fontName;

    std::vector<QColor> colors;
    QColor color {0, 0, 0};
    bool colorSet = false;

    QString run;
    QTextCharFormat runFormat;
    // A \par has been read, but its block is not inserted until text follows.
    bool breakPending = false;
    QTextBlockFormat pendingBlock;
    // The paragraph format in effect when the outermost text group closed.
    std::optional<QTextBlockFormat> closingBlock;
};

} // namespace

void ReadRtf(std::string_view bytes, QTextDocument &doc)
{
    // The document is emptied first, so the result holds only what these bytes describe.
    doc.clear();
    Reader(bytes, doc).Run();
}

} // namespace korva
