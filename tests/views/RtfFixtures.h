#pragma once

// RTF as rich-edit controls write it, shared by the reader's tests.

#include <string_view>

namespace korva::test {

// RichEdit 1.0: every run restates its format after \plain.
inline constexpr std::string_view PlainStyleRtf =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
    "\\deflang1033\\pard\\plain\\f2\\fs20 Green \\plain\\f2\\fs20\\b\\cf1 band"
    "\\plain\\f2\\fs20  ends\\par\r\n}";

// Msftedit: \viewkind4\uc1, a generator note, paragraph spacing it does not show.
inline constexpr std::string_view MsfteditRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\qc\\f0\\fs22\\lang9 Caf\\'e9 \\i na\\'efve\\i0\\par\r\n"
    "\\pard\\li720\\ri360\\fi-360\\cf1\\ul Linked\\ulnone  plan\\cf0\\highlight2\\strike  "
    "old\\strike0\\highlight0\\par\r\n}\r\n";

// Msftedit bullets: the \pntext fallback carries the bullet, the \pn group is skipped.
inline constexpr std::string_view BulletsRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n\\viewkind4\\uc1 \r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
    "\\fi-360\\li720\\f0\\fs20 North\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}South\\par\r\n}\r\n";

inline constexpr std::string_view UnicodeRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Segoe UI;}}"
    "\\viewkind4\\uc1\\pard\\f0\\fs18 \\u8364?5 \\'93q\\'94 \\u-10179?\\u-8704?"
    "\\uc2\\u20013\\'d6\\'d0\\uc0\\u8594 x\\line y\\par\r\n}";

// The symbol font named without its character set, as RichEdit 1.0 wrote it.
inline constexpr std::string_view SymbolRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\ftech Symbol;}}"
    "\\pard\\plain\\f1\\fs20 f\\plain\\f0\\fs20  = 2 \\plain\\f1\\fs20\\'ae\\par}";

// Destinations that are not text, binary data and escaped characters.
inline constexpr std::string_view SkippedRtf =
    "{\\rtf1\\ansi{\\colortbl;\\red1\\green2\\blue3;}{\\info{\\title x}}{\\*\\unknown zz}"
    "{\\stylesheet{\\s0 Normal;}}\\qr\\strike A\\strike0\\tab B\\bin3 {}}C{\\pict 00ff}"
    "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt \\cf1 D}}\\\\\\{\\}\\frob42 E}";

} // namespace korva::test
