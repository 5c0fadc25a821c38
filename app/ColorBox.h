#pragma once

// A drop-down list of the sixteen standard colours, with an extra "Custom"
// entry for any other colour it is asked to show, and a box that paints one
// colour.

#include <QColor>
#include <QComboBox>
#include <QFrame>

namespace korva {

class TColorBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TColorBox(QWidget *parent = nullptr);

    // Shows the colour's entry without announcing a choice.
    void setColor(const QColor &color);
    QColor color() const;

signals:
    // The user picked an entry.
    void colorChosen(const QColor &color);

private:
    int customIndex();
};

class TColorSample : public QFrame
{
public:
    explicit TColorSample(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::white;
};

} // namespace korva
