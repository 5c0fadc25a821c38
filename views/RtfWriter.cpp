#include "RtfWriter.h"

#include "model/Text1252.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>
#include <vector>

namespace korva {

namespace {

// Index of a value in a table built in order of first use.
template<class T> int IndexOf(std::vector<T> &table, const T &value)
{
    // The linear search keeps first-use order, so the same document always gives the same indices.
    // A value already present returns its old index, and a new one is appended and gets the next
    // index: fonts A, B, A give 0, 1, 0.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == value)
            return static_cast<int>(i);
    table.push_back(value);
    return static_cast<int>(table.size() - 1);
}

QString Family(const QTextCharFormat &f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

bool IsSymbolFamily(const QString &family)
{
    return family.compare("Symbol", Qt::CaseInsensitive) == 0;
}

void AppendUnicode(std::string &out, char16_t c)
{
    const int n = c > 32767 ? c - 65536 : c;
    out += "\\u" + std::to_string(n) + '?';
}

// Text of a run; in the symbol font every character is written by its code so
// that reading it back does not map it again.
void AppendText(std::string &out, const QString &text, bool symbol)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (symbol) {
            AppendUnicode(out, c);
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // The character goes through UTF-8 to the code-page converter. Only a single byte that
            // is not '?' counts as a mapping; a '?' result is taken as no mapping.
            const std::string bytes = Utf8ToCp1252(QString(qc).toStdString());
            if (c >= 0x7F && bytes.size() == 1 && bytes[0] != '?') {
                static const char hex[] = "0123456789abcdef";
                const auto b = static_cast<unsigned char>(bytes[0]);
                out += "\\'";
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                AppendUnicode(out, c);
            }
        }
    }
}

void AppendWord(std::string &out, const char *word, int value)
{
    out += word;
    out += std::to_string(value);
}

// Tab positions are in pixels of 96 to the inch.
constexpr double TwipsPerPixel = 1440.0 / 96.0;

std::string ParagraphWords(const QTextBlockFormat &f)
{
    std::string out = "\\pard";
    // Only the horizontal bits are tested, centre first. Left alignment, or anything unmatched,
    // writes no word after \pard.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        out += "\\qc";
    else if (a & Qt::AlignRight)
        out += "\\qr";
    else if (a & Qt::AlignJustify)
        out += "\\qj";
    // Margins are written as the document holds them, taken as twips and rounded. Zero values are
    // left out, so \pard alone stands for them.
    if (const int li = static_cast<int>(std::lround(f.leftMargin())))
        AppendWord(out, "\\li", li);
    if (const int ri = static_cast<int>(std::lround(f.rightMargin())))
        AppendWord(out, "\\ri", ri);
    if (const int fi = static_cast<int>(std::lround(f.textIndent())))
        AppendWord(out, "\\fi", fi);
    for (const QTextOption::Tab &tab : f.tabPositions())
        AppendWord(out, "\\tx", static_cast<int>(std::lround(tab.position * TwipsPerPixel)));
    return out;
}

} // namespace

std::string WriteRtf(const QTextDocument &doc)
{
    std::vector<QString> fonts;
    std::vector<QRgb> colors;
    std::string body;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        body += ParagraphWords(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            const QString family = Family(f);
            // \plain resets the character properties before each fragment, so a fragment writes
            // only what it sets and never inherits from the fragment before.
            body += "\\plain";
            if (!family.isEmpty())
                AppendWord(body, "\\f", IndexOf(fonts, family));
            if (f.fontPointSize() > 0)
                AppendWord(body, "\\fs", static_cast<int>(std::lround(f.fontPointSize() * 2)));
            if (f.fontWeight() >= QFont::DemiBold)
                body += "\\b";
            if (f.fontItalic())
                body += "\\i";
            if (f.fontUnderline())
                body += "\\ul";
            if (f.fontStrikeOut())
                body += "\\strike";
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                AppendWord(body, "\\cf", 1 + IndexOf(colors, f.foreground().color().rgb()));
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                AppendWord(body, "\\highlight", 1 + IndexOf(colors, f.background().color().rgb()));
            // The space ends the last control word, so text starting with a letter or digit is not
            // read as part of it.
            body += ' ';
            AppendText(body, fragment.text(), IsSymbolFamily(family));
        }
        body += "\\par\r\n";
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        AppendWord(out, "{\\f", static_cast<int>(i));
        out += IsSymbolFamily(fonts[i]) ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ";
        AppendText(out, fonts[i], false);
        out += ";}";
    }
    out += "}\r\n";
    // With no colour used, the colour table is left out entirely, and no \cf or \highlight word
    // refers to it.
    if (!colors.empty()) {
        out += "{\\colortbl ;";
        for (const QRgb c : colors) {
            AppendWord(out, "\\red", qRed(c));
            AppendWord(out, "\\green", qGreen(c));
            AppendWord(out, "\\blue", qBlue(c));
            out += ';';
        }
        out += "}\r\n";
    }
    out += "\\viewkind4\\uc1\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

} // namespace korva
