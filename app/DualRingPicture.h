#pragma once

// The intersection editor's dual-ring picture: the two rings of the working
// copy, each the ring halves of its two streets in running order. Dragging a
// left turn or a pedestrian movement across the through movement of its
// street in its ring makes it lead or lag.

#include "edit/IntersectionWorkingCopy.h"

#include <QWidget>
#include <optional>
#include <vector>

namespace korva {

class TDualRingPicture : public QWidget
{
    Q_OBJECT
public:
    explicit TDualRingPicture(TIntersectionWorkingCopy &copy, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {480, 90}; }

    // Where a movement's block is drawn now; empty when it is not drawn.
    QRect blockRect(int approach, int movement) const;

signals:
    // A drag changed the copy's phasing.
    void sequenceChosen();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct TBlock
    {
        QRect Rect;
        int Row;
        int Approach;
        int Movement;
        bool Filler;
    };
    std::vector<TBlock> blocks() const;
    void dropped(const TBlock &dragged, int x);

    TIntersectionWorkingCopy &m_copy;
    std::optional<TBlock> m_dragged;
};

} // namespace korva
