// The "&Fonts" page of the artery dialog: the four label fonts of the
// diagram, by family, size and style.

#include "EditDgm.h"
#include "OptionFields.h"
#include "model/Text1252.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

namespace korva {

namespace {

// Font names are stored in Windows-1252 and converted to UTF-8 for Qt.
QString FamilyOf(const DiagramFont &font)
{
    return QString::fromStdString(Cp1252ToUtf8(font.Name));
}

// The families a font record can name.
QStringList FontFamilies()
{
    QStringList families;
    // A family whose Windows-1252 form is longer than the record's name length is left out,
    // because the record could not hold it.
    for (const QString &family : QFontDatabase::families())
        if (Utf8ToCp1252(family.toStdString()).size() <= DiagramFont::NameLength)
            families << family;
    return families;
}

QStringList FamilySizes(const QString &family)
{
    // Smoothly scalable families, and families that list no point sizes, get the fixed list.
    if (QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::pointSizes(family).isEmpty())
        return ScalableFontSizes();
    QStringList sizes;
    for (int size : QFontDatabase::pointSizes(family))
        sizes << QStringLiteral("%1").arg(size, 2, 10, QLatin1Char('0'));
    return sizes;
}

struct TStyleButton
{
    const char *Name;
    const char *Caption;
    std::uint8_t Bit;
};

// The order matches m_styles, and fontsPage indexes both arrays by the same i.
constexpr TStyleButton kStyles[] = {{"BoldBtn", "B", FontBold},
                                    {"ItalicBtn", "I", FontItalic},
                                    {"UnderlineBtn", "U", FontUnderline},
                                    {"StrikeOutBtn", "S", FontStrikeOut}};

} // namespace

QStringList ScalableFontSizes()
{
    QStringList sizes;
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 66, 72})
        sizes << QStringLiteral("%1").arg(size, 2, 10, QLatin1Char('0'));
    return sizes;
}

int NearestFontSize(const QStringList &sizes, int size)
{
    int nearest = -1;
    // Only a strictly nearer size replaces the current choice, so a tie keeps the earlier row. For
    // example, sizes 10 and 12 with size 11 give the row of 10; an empty list gives -1.
    for (int row = 0; row < sizes.size(); ++row)
        if (nearest < 0
            || std::abs(sizes[row].toInt() - size) < std::abs(sizes[nearest].toInt() - size))
            nearest = row;
    return nearest;
}

QWidget *TArterialDiagramDlg::fontsPage()
{
    // The button ids are region indexes into the diagram's font records.
    m_region =
        new TChoiceBox(QStringLiteral("FontRegionBox"), QStringLiteral("Text"),
                       Choices({"Diagram &Title", "Intersection &Name", "&Band Speed", "&Splits"}));
    connect(m_region->buttons(), &QButtonGroup::idClicked, this,
            &TArterialDiagramDlg::showFontRegion);

    m_families = new QListWidget;
    m_families->setObjectName(QStringLiteral("FontNamesListBox"));
    m_families->addItems(FontFamilies());
    connect(m_families, &QListWidget::currentTextChanged, this,
            &TArterialDiagramDlg::fontFamilyChosen);
    m_sizes = new QListWidget;
    m_sizes->setObjectName(QStringLiteral("FontSizeBox"));
    connect(m_sizes, &QListWidget::currentRowChanged, this, &TArterialDiagramDlg::fontSizeChosen);

    auto *styleRow = new QHBoxLayout;
    for (std::size_t i = 0; i < m_styles.size(); ++i) {
        auto *button = new QToolButton;
        button->setObjectName(QString::fromLatin1(kStyles[i].Name));
        button->setText(QString::fromLatin1(kStyles[i].Caption));
        button->setCheckable(true);
        const std::uint8_t bit = kStyles[i].Bit;
        connect(button, &QToolButton::toggled, this,
                [this, bit](bool on) { fontStyleToggled(bit, on); });
        m_styles[i] = button;
        styleRow->addWidget(button);
    }
    styleRow->addStretch();

    m_sample = new QLabel(QString::fromLatin1(FontSampleText));
    m_sample->setObjectName(QStringLiteral("FontSample"));
    // With a buddy the label shows "&&" as one ampersand.
    m_sample->setBuddy(m_families);
    m_sample->setMinimumHeight(80);

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(m_region, 0, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Font")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Size")), 0, 2);
    grid->addWidget(m_families, 1, 1);
    grid->addWidget(m_sizes, 1, 2);
    grid->addLayout(styleRow, 2, 1, 1, 2);
    grid->addWidget(m_sample, 3, 0, 1, 3);

    // Shows the title font first; m_showing is still true here, so the selections it makes do not
    // write to the record.
    m_region->setValue(TitleFont);
    showFontRegion(TitleFont);
    return page;
}

DiagramFont &TArterialDiagramDlg::regionFont()
{
    return m_values.Diagram.Fonts[static_cast<std::size_t>(m_fontRegion)];
}

void TArterialDiagramDlg::showFontRegion(int region)
{
    // m_showing is saved and restored because this runs both while the dialog is being built, when
    // it is already true, and from region clicks, when it is false.
    m_fontRegion = region;
    const DiagramFont &font = regionFont();
    const bool showing = m_showing;
    m_showing = true;
    const QString family = FamilyOf(font);
    // A family this system lacks is still offered, as the record names it.
    if (m_families->findItems(family, Qt::MatchExactly).isEmpty())
        m_families->insertItem(0, family);
    m_families->setCurrentItem(m_families->findItems(family, Qt::MatchExactly).front());
    // Only the selection follows the stored size; the record's size is not changed here.
    m_sizes->setCurrentRow(NearestFontSize(fillSizes(family), font.FontSize));
    for (std::size_t i = 0; i < m_styles.size(); ++i)
        m_styles[i]->setChecked((font.Style & kStyles[i].Bit) != 0);
    m_showing = showing;
    showSample();
}

QStringList TArterialDiagramDlg::fillSizes(const QString &family)
{
    const QStringList sizes = FamilySizes(family);
    m_sizes->clear();
    m_sizes->addItems(sizes);
    return sizes;
}

void TArterialDiagramDlg::fontFamilyChosen(const QString &family)
{
    // Ignored while controls are being filled, and when the list reports an empty family.
    if (m_showing || family.isEmpty())
        return;
    DiagramFont &font = regionFont();
    font.Name = Utf8ToCp1252(family.toStdString());
    m_showing = true;
    const QStringList sizes = fillSizes(family);
    const int nearest = NearestFontSize(sizes, font.FontSize);
    m_sizes->setCurrentRow(nearest);
    m_showing = false;
    // If the new family lacks the stored size, the record takes the nearest offered size and the
    // scales follow it. For example, a stored 13 with 12 and 14 offered becomes 12.
    if (nearest >= 0 && sizes[nearest].toInt() != font.FontSize) {
        font.FontSize = sizes[nearest].toInt();
        followScales(TScaleTrigger::FontSize);
    }
    showSample();
}

void TArterialDiagramDlg::fontSizeChosen(int row)
{
    // A row of -1 comes from the size list being cleared and is ignored.
    if (m_showing || row < 0)
        return;
    regionFont().FontSize = m_sizes->item(row)->text().toInt();
    followScales(TScaleTrigger::FontSize);
    showSample();
}

void TArterialDiagramDlg::fontStyleToggled(std::uint8_t bit, bool on)
{
    if (m_showing)
        return;
    DiagramFont &font = regionFont();
    // Sets or clears one style bit; a style change does not call followScales.
    font.Style = static_cast<std::uint8_t>(on ? font.Style | bit : font.Style & ~bit);
    showSample();
}

void TArterialDiagramDlg::showSample()
{
    const DiagramFont &font = regionFont();
    QFont sample(FamilyOf(font));
    // The point size is clamped to 1 through 200 so the sample font always gets a valid positive
    // size.
    sample.setPointSize(std::clamp(font.FontSize, 1, 200));
    sample.setBold((font.Style & FontBold) != 0);
    sample.setItalic((font.Style & FontItalic) != 0);
    sample.setUnderline((font.Style & FontUnderline) != 0);
    sample.setStrikeOut((font.Style & FontStrikeOut) != 0);
    m_sample->setFont(sample);
}

} // namespace korva
