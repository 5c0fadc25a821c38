#pragma once

// The page of the preferences that colours the regions of a diagram: a
// list of the regions (several can be selected), the colour of the first
// selected one in a colour box and a sample, and a button that opens the
// colour chooser.

#include "model/Preferences.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace korva {

class TColorBox;
class TColorSample;

class TColorsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TColorsPage(QWidget *parent = nullptr);

    void setColors(const TDiagramColors &colors);
    const TDiagramColors &colors() const { return m_colors; }

    // Names the regions as the drive rule has them.
    void setDriveRule(int driveRule);

    // Gives the colour to the focused region and to every selected one.
    void setSelectedColor(const QColor &color);

private:
    void chooseColor();
    void showFirstSelected();
    void showRegionColor(int region);

    TDiagramColors m_colors;
    QListWidget *m_regions;
    TColorBox *m_colorBox;
    TColorSample *m_sample;
};

} // namespace korva
