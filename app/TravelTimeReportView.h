#pragma once

// The window of one travel time and delay report: the report as rich text,
// saved as RTF, text, CSV or HTML, printed, copied.

#include "gps/TravelTimeReport.h"

#include <QWidget>

class QAction;
class QPrinter;
class QTextDocument;
class QTextEdit;

namespace korva {

class TKORVAMainMDI;

// The choices of the "Save Report" dialog, in its filter order.
enum class TReportFileKind { Rtf, Text, Csv, Html };

// The report's paragraphs with their fonts, placement and tab stops.
void FillReportDocument(QTextDocument &document, const std::vector<TReportParagraph> &paragraphs);

class TTravelTimeReportView : public QWidget
{
    Q_OBJECT
public:
    TTravelTimeReportView(TKORVAMainMDI &main, TTravelTimeReport report);

    QTextEdit *textEdit() const { return m_text; }
    const QTextDocument &document() const;

    // Asks for a file and writes the report in the kind its name or filter
    // says; false when nothing was written.
    bool save();
    // Asks for the printer, then prints the report on it.
    void print();
    // The report on this printer, under the window's caption.
    void printTo(QPrinter &printer);
    // The selection, or the whole report when nothing is selected.
    void copy();
    void selectAll();
    void showHelp();

    // The bytes of the report as a kind of file.
    QByteArray fileBytes(TReportFileKind kind) const;

    QAction *saveAction() const { return m_save; }
    QAction *printAction() const { return m_print; }
    QAction *copyAction() const { return m_copy; }
    QAction *selectAllAction() const { return m_selectAll; }
    QAction *helpAction() const { return m_help; }

signals:
    // The window is about to close.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TKORVAMainMDI &m_main;
    TTravelTimeReport m_report;
    QTextEdit *m_text = nullptr;
    QAction *m_save = nullptr;
    QAction *m_print = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_selectAll = nullptr;
    QAction *m_help = nullptr;
};

} // namespace korva
