/*
 * Builds the colours page: a multi-select list with one item per diagram colour region, a colour
 * box, a Color button and a sample. The page keeps its own copy of the colour record. setColors
 * loads it and paints each region's icon, edits through the box or the colour dialog write into
 * that copy, and the caller reads it back with colors(). A change of selection only shows the
 * first selected region's colour and never writes.
 */
#include "ColorsPage.h"

#include "ColorBox.h"
#include "ColorRegions.h"
#include "model/DriveRule.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

namespace korva {

namespace {

QIcon RegionIcon(const QColor &color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

TColorsPage::TColorsPage(QWidget *parent)
    : QWidget(parent)
    , m_regions(new QListWidget(this))
    , m_colorBox(new TColorBox(this))
    , m_sample(new TColorSample(this))
{
    setObjectName(QStringLiteral("ColorsPage"));
    m_regions->setObjectName(QStringLiteral("ColorRegions"));
    m_regions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int region = 0; region < DiagramColorCount; ++region)
        m_regions->addItem(ColorRegionName(region));
    m_colorBox->setObjectName(QStringLiteral("ColorBox"));
    m_sample->setObjectName(QStringLiteral("ColorSample"));

    auto *regionsLabel = new QLabel(QStringLiteral("Diagram &Regions"), this);
    regionsLabel->setBuddy(m_regions);
    auto *chooseButton = new QPushButton(QStringLiteral("&Color..."), this);
    chooseButton->setObjectName(QStringLiteral("ChooseColor"));
    auto *selectAll = new QPushButton(QStringLiteral("&Select All"), this);
    selectAll->setObjectName(QStringLiteral("SelectAllRegions"));
    auto *clearAll = new QPushButton(QStringLiteral("Clear &All"), this);
    clearAll->setObjectName(QStringLiteral("ClearAllRegions"));

    auto *side = new QVBoxLayout;
    side->addWidget(m_colorBox);
    side->addWidget(chooseButton);
    side->addWidget(m_sample, 1);
    side->addStretch();
    auto *selection = new QHBoxLayout;
    selection->addWidget(selectAll);
    selection->addWidget(clearAll);
    selection->addStretch();

    auto *grid = new QGridLayout(this);
    grid->addWidget(regionsLabel, 0, 0);
    grid->addWidget(m_regions, 1, 0);
    grid->addLayout(side, 1, 1);
    grid->addLayout(selection, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    connect(m_regions, &QListWidget::itemSelectionChanged, this, &TColorsPage::showFirstSelected);
    connect(m_colorBox, &TColorBox::colorChosen, this, &TColorsPage::setSelectedColor);
    connect(chooseButton, &QPushButton::clicked, this, &TColorsPage::chooseColor);
    // These buttons act straight on the list; the resulting selection change then reaches
    // showFirstSelected.
    connect(selectAll, &QPushButton::clicked, m_regions, &QListWidget::selectAll);
    connect(clearAll, &QPushButton::clicked, m_regions, &QListWidget::clearSelection);

    // Row 0 is current from the start, so setSelectedColor has a region to colour even before the
    // user clicks the list.
    m_regions->setCurrentRow(0);
}

void TColorsPage::setColors(const TDiagramColors &colors)
{
    m_colors = colors;
    // Assumes the list holds DiagramColorCount items, as the constructor added them; each icon
    // shows the stored colour decoded to RGB.
    for (int region = 0; region < DiagramColorCount; ++region)
        m_regions->item(region)->setIcon(
            RegionIcon(ColorFromStored(m_colors.Colors[static_cast<std::size_t>(region)])));
    showFirstSelected();
}

void TColorsPage::setDriveRule(int driveRule)
{
    // Only the texts change; the item order, and so each region's index into the colour record,
    // stays the same.
    for (int region = 0; region < DiagramColorCount; ++region)
        m_regions->item(region)->setText(QString::fromStdString(
            DriveRuleText(ColorRegionName(region).toStdString(), driveRule)));
}

void TColorsPage::setSelectedColor(const QColor &color)
{
    // The set merges the current row with the selected rows, so a region that is both is written
    // once, and the current row is coloured even when it is not selected.
    std::set<int> regions;
    if (m_regions->currentRow() >= 0)
        regions.insert(m_regions->currentRow());
    for (const QListWidgetItem *item : m_regions->selectedItems())
        regions.insert(m_regions->row(item));
    for (int region : regions) {
        m_colors.Colors[static_cast<std::size_t>(region)] = StoredFromColor(color);
        m_regions->item(region)->setIcon(RegionIcon(color.toRgb()));
    }
    // TColorBox::setColor does not emit colorChosen, so syncing the box here does not call back
    // into this method.
    m_colorBox->setColor(color);
    m_sample->setColor(color.toRgb());
}

void TColorsPage::chooseColor()
{
    // The dialog opens on the sample's colour; cancelling yields an invalid colour, which leaves
    // the record untouched.
    const QColor chosen = QColorDialog::getColor(m_sample->color(), this, QStringLiteral("Color"));
    if (chosen.isValid())
        setSelectedColor(chosen);
}

void TColorsPage::showFirstSelected()
{
    // With nothing selected, the box and sample keep showing their last colour.
    for (int region = 0; region < DiagramColorCount; ++region) {
        if (m_regions->item(region)->isSelected()) {
            showRegionColor(region);
            return;
        }
    }
}

void TColorsPage::showRegionColor(int region)
{
    const QColor color = ColorFromStored(m_colors.Colors[static_cast<std::size_t>(region)]);
    m_colorBox->setColor(color);
    m_sample->setColor(color);
}

} // namespace korva
