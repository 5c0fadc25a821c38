/*
 * Fills a combo box with the sixteen standard colours, each item holding its QColor as item data
 * and a bordered swatch icon. A seventeenth "Custom" item is added only when setColor meets a
 * colour outside that list. colorChosen is emitted only from a user activation, so setColor can
 * move the selection without notifying listeners. TColorSample stores one colour and repaints it
 * inside its frame.
 */
#include "ColorBox.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace korva {

namespace {

struct TNamedColor
{
    const char *Name;
    QRgb Rgb;
};

const std::array<TNamedColor, 16> kStandardColors = {{
    {"Black", 0x000000},
    {"Maroon", 0x800000},
    {"Green", 0x008000},
    {"Olive", 0x808000},
    {"Navy", 0x000080},
    {"Purple", 0x800080},
    {"Teal", 0x008080},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0xFF0000},
    {"Lime", 0x00FF00},
    {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0x00FFFF},
    {"White", 0xFFFFFF},
}};

const QString kCustomText = QStringLiteral("Custom");

// The outline rectangle is one pixel short on the right and bottom so the black border falls
// inside the 16x12 pixmap.
QIcon Swatch(const QColor &color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

TColorBox::TColorBox(QWidget *parent)
    : QComboBox(parent)
{
    for (const TNamedColor &named : kStandardColors) {
        const QColor color(named.Rgb);
        addItem(Swatch(color), QString::fromLatin1(named.Name), color);
    }
    connect(this, &QComboBox::activated, this,
            [this](int index) { emit colorChosen(itemData(index).value<QColor>()); });
}

void TColorBox::setColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    int index = -1;
    // Only the sixteen standard items are compared; any other colour, say 0x123456, is written
    // into the Custom item at index 16, which is reused on later calls.
    for (int i = 0; i < static_cast<int>(kStandardColors.size()); ++i)
        if (itemData(i).value<QColor>() == rgb)
            index = i;
    if (index < 0) {
        index = customIndex();
        setItemData(index, rgb);
        setItemIcon(index, Swatch(rgb));
    }
    setCurrentIndex(index);
}

QColor TColorBox::color() const
{
    return currentData().value<QColor>();
}

int TColorBox::customIndex()
{
    const int index = static_cast<int>(kStandardColors.size());
    // The Custom item is created on first need; later calls return the same index without adding
    // another.
    if (count() <= index)
        addItem(kCustomText);
    return index;
}

TColorSample::TColorSample(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setMinimumSize(48, 32);
}

void TColorSample::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TColorSample::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(contentsRect(), m_color);
    // The painter is ended before the base class paints, so the frame's border is drawn over the
    // fill.
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace korva
