#pragma once

// The move-and-resize frame around an annotation being edited: dragging the
// frame moves the editor, dragging its bottom-right grip resizes it.

#include <QPointer>
#include <QWidget>

namespace korva {

class TAnnotationSizer : public QWidget
{
    Q_OBJECT
public:
    // The frame's width around the editor, in pixels.
    static constexpr int Border = 6;

    TAnnotationSizer(QWidget *editor, QWidget *parent);

    // Shows the frame around the editor where it now is.
    void follow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect grip() const;

    QPointer<QWidget> m_editor;
    enum class TDrag { None, Move, Resize } m_drag = TDrag::None;
    QPoint m_pressed; // in the parent's coordinates
    QRect m_start; // the editor's geometry when the drag began
};

} // namespace korva
