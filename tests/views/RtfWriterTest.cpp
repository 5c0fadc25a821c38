/*
 * Checks WriteRtf from three sides. Each fixture read by ReadRtf must survive a write and re-read
 * with the same blocks and runs, and must rewrite to identical bytes. A hand-built document must
 * produce an exact byte string. The unrtf tool must find the text, bold and colour of a written
 * file. An empty document must read back as one empty block.
 */
#include "views/RtfWriter.h"

#include "RtfFixtures.h"
#include "RtfRuns.h"
#include "views/RtfReader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace korva;
using namespace korva::test;

namespace {

// Empty: it only carries the RTF text that each instantiation passes as its parameter.
class RtfWriteFixtures : public testing::TestWithParam<std::string_view>
{
};

// What we write reads back as the same blocks and runs, and writing that
// again gives the same bytes.
TEST_P(RtfWriteFixtures, ReadBackEqual)
{
    QTextDocument original;
    ReadRtf(GetParam(), original);
    const std::string written = WriteRtf(original);
    QTextDocument again;
    ReadRtf(written, again);
    EXPECT_EQ(Blocks(again), Blocks(original)) << written;
    // Writing the re-read document must give the same bytes, so everything the writer emits must
    // read back unchanged.
    EXPECT_EQ(WriteRtf(again), written);
}

INSTANTIATE_TEST_SUITE_P(RichEdit, RtfWriteFixtures,
                         testing::Values(PlainStyleRtf, MsfteditRtf, BulletsRtf, UnicodeRtf,
                                         SymbolRtf, SkippedRtf,
                                         "{\\rtf1{\\fonttbl{\\f0 A\\'81\\'7f;}}\\f0 x\\'81\\'7f}"));

TEST(RtfWriter, WritesTheFormOfRichEditControls)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontFamilies({"Arial"});
    bold.setFontPointSize(10);
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(255, 0, 0));
    cursor.insertText(u"Caf\u00e9 {1}\t\u2192"_qs, bold);
    QTextCharFormat symbol;
    symbol.setFontFamilies({"Symbol"});
    symbol.setFontPointSize(10);
    cursor.insertText("x", symbol);
    EXPECT_EQ(WriteRtf(doc),
              "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
              "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
              "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
              "\\viewkind4\\uc1\r\n"
              "\\pard\\qc\\plain\\f0\\fs20\\b\\cf1 Caf\\'e9 \\{1\\}\\tab \\u8594?"
              "\\plain\\f1\\fs20 \\u120?\\par\r\n}\r\n");
}

// Another reader of RTF (unrtf, to HTML) finds our text, its bold and its colour.
TEST(RtfWriter, UnrtfReadsOurText)
{
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    // A missing unrtf fails the test instead of skipping it.
    ASSERT_FALSE(unrtf.isEmpty()) << "unrtf is not installed";
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontFamilies({"Arial"});
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(255, 0, 0));
    cursor.insertText(u"Caf\u00e9 red"_qs, bold);
    cursor.insertText(u" plain \u2192"_qs, QTextCharFormat());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("note.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(WriteRtf(doc)));
    file.close();
    QProcess run;
    run.start(unrtf, {"--html", file.fileName()});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(html.contains("<b>")) << html.toStdString();
    EXPECT_TRUE(html.contains("color=\"#ff0000\"")) << html.toStdString();
    EXPECT_TRUE(html.contains("Caf&eacute; red")) << html.toStdString();
    EXPECT_TRUE(html.contains("plain &rarr;")) << html.toStdString();
    const int boldEnd = html.indexOf("</b>");
    // The first "</b>" must come before "plain", so the second run, inserted with a default
    // format, is not bold.
    EXPECT_LT(boldEnd, html.indexOf("plain")) << "only the first run is bold";
}

TEST(RtfWriter, EmptyDocumentReadsBackEmpty)
{
    QTextDocument doc;
    const std::string rtf = WriteRtf(doc);
    QTextDocument again;
    ReadRtf(rtf, again);
    EXPECT_TRUE(again.isEmpty());
    // After the round trip, the only block is the empty one that every QTextDocument holds.
    EXPECT_EQ(again.blockCount(), 1);
}

} // namespace
