#pragma once

// The in-place editor of a diagram annotation: the note's rich text over its
// box, at the window's zoom. Its context menu is the annotation popup; the
// editing keys (Ctrl+X, C, V, Z) stay with it while it has the focus, and
// pasted RTF goes through our reader.

#include <QTextEdit>
#include <string>

class QAction;
class QMenu;

namespace korva {

class TAnnotationEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit TAnnotationEditor(QWidget *parent = nullptr);

    // The stored RTF, its fonts shown fontFactor times their size (the
    // zoom) and its indents (twips) at pixelsPerTwip; the caret at the
    // start, no history, unmodified.
    void load(const std::string &rtf, double fontFactor, double pixelsPerTwip);
    // The text as stored at true size; empty when the editor holds no text.
    std::string save() const;
    bool hasText() const;

    bool transparentBackground() const { return m_transparent; }
    void setTransparentBackground(bool transparent);
    // The editor's own frame around the text on every side, in pixels.
    static int frameWidth();

    // The annotation popup (its actions enabled as the editor reports).
    QMenu *popup();

signals:
    void fontRequested();
    void deleteRequested();
    void helpRequested();
    // A double click: the move-and-resize frame is wanted.
    void sizerRequested();

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void updateActions();

    QMenu *m_popup = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_transparentAction = nullptr;
    QAction *m_opaqueAction = nullptr;
    bool m_transparent = false;
    double m_fontFactor = 1.0; // shown size / stored size
    double m_marginFactor = 1.0; // pixels per stored twip
};

} // namespace korva
