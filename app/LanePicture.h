#pragma once

// The intersection editor's lane picture: each approach's lanes from the
// kerb side, one box per lane with the turn it carries (mirrored under
// left-hand traffic).

#include "model/IntersectionRecords.h"

#include <QWidget>

namespace korva {

class TLanePicture : public QWidget
{
    Q_OBJECT
public:
    TLanePicture(const IntersectionRecord &record, int driveRule, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {300, 110}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const IntersectionRecord &m_record;
    int m_driveRule;
};

} // namespace korva
