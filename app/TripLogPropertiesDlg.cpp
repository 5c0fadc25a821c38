/*
 * Edits a copy of a log's header: the name, the type, the time shift and the colour override.
 * header() builds the result from the controls on top of that copy, so any fields the dialog does
 * not show keep their values. Apply and OK both emit applied with that header. showColor keeps the
 * colour box in step with the override box and the type chosen.
 */
#include "TripLogPropertiesDlg.h"

#include "ColorBox.h"
#include "ColorRegions.h"
#include "model/HelpTopics.h"
#include "model/Text1252.h"
#include "views/HelpPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva {

namespace {

// Seconds a log's clock may be shifted by, either way.
constexpr double MaxTimeShift = 86400.0;

} // namespace

TTripLogPropertiesDlg::TTripLogPropertiesDlg(const TTripLogHeader &initial,
                                             const TDiagramColors &colors, QWidget *parent)
    : QDialog(parent)
    , m_header(initial)
    , m_colors(colors)
{
    setObjectName(QStringLiteral("TTripLogPropertiesDlg"));
    setWindowTitle(QStringLiteral("Trip Log Properties"));
    SetHelpTopic(this, help::TripProperties);

    // The stored name is in code page 1252; it is converted here and converted back in header().
    m_name = new QLineEdit(QString::fromStdString(Cp1252ToUtf8(m_header.Name)), this);
    m_name->setObjectName(QStringLiteral("TripName"));
    m_name->setMaxLength(static_cast<int>(TTripLogHeader::NameLength));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("TripType"));
    for (int type = 0; type < TripLogTypeCount; ++type)
        m_type->addItem(QString::fromUtf8(TripLogTypeText(type)));
    // A stored type outside the known range shows as the first type.
    m_type->setCurrentIndex(m_header.Type < TripLogTypeCount ? m_header.Type : 0);
    m_timeShift = new QDoubleSpinBox(this);
    m_timeShift->setObjectName(QStringLiteral("TimeShift"));
    m_timeShift->setDecimals(1);
    m_timeShift->setRange(-MaxTimeShift, MaxTimeShift);
    m_timeShift->setValue(m_header.TimeShift);
    // The value is read back after the spin box has rounded and clamped it: a stored 12.34 shows
    // as 12.3 and 90000 shows as 86400, and these are what m_shownShift holds.
    m_shownShift = m_timeShift->value();
    m_override = new QCheckBox(QStringLiteral("&Override the Default Color"), this);
    m_override->setObjectName(QStringLiteral("CustomColor"));
    m_override->setChecked(m_header.CustomColor != 0);
    m_color = new TColorBox(this);
    m_color->setObjectName(QStringLiteral("Color"));
    showColor();
    connect(m_override, &QCheckBox::toggled, this, &TTripLogPropertiesDlg::showColor);
    // Changing the type can change the default colour, so the box is redrawn then as well.
    connect(m_type, &QComboBox::currentIndexChanged, this, &TTripLogPropertiesDlg::showColor);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), m_name);
    form->addRow(QStringLiteral("T&ype:"), m_type);
    form->addRow(QStringLiteral("&Time Shift (seconds):"), m_timeShift);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(m_override);
    colorRow->addWidget(m_color);
    form->addRow(colorRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                             | QDialogButtonBox::Apply | QDialogButtonBox::Help,
                                         this);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    connect(m_apply, &QPushButton::clicked, this, [this] { emit applied(header()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { ShowHelpTopic(help::TripProperties); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The box shows the custom colour while it overrides, else the type's.
void TTripLogPropertiesDlg::showColor()
{
    // With CustomColor cleared, DisplayColor gives the colour the log would have without an
    // override, using the type now chosen in the combo box through header().
    TTripLog shown;
    shown.Header = header();
    shown.Header.CustomColor = 0;
    const bool custom = m_override->isChecked();
    // When the override is ticked on a log that has no custom colour yet, the box keeps the
    // default colour it was showing and the user starts from that.
    if (!custom || m_header.CustomColor)
        m_color->setColor(ColorFromStored(custom ? m_header.Color : shown.DisplayColor(m_colors)));
    m_color->setEnabled(custom);
}

void TTripLogPropertiesDlg::accept()
{
    // OK emits before closing, so values changed since the last Apply are still written.
    emit applied(header());
    QDialog::accept();
}

TTripLogHeader TTripLogPropertiesDlg::header() const
{
    TTripLogHeader h = m_header;
    h.Name = Utf8ToCp1252(m_name->text().toStdString());
    // currentIndex is -1 for an empty combo box; that case is stored as type 0.
    h.Type = static_cast<std::uint8_t>(std::max(0, m_type->currentIndex()));
    // A shift finer than the field shows stays as it is until it is changed.
    if (m_timeShift->value() != m_shownShift)
        h.TimeShift = static_cast<float>(m_timeShift->value());
    h.CustomColor = m_override->isChecked() ? 1 : 0;
    // Without an override the stored Color is kept, so ticking the box again later brings it back.
    if (h.CustomColor)
        h.Color = StoredFromColor(m_color->color());
    return h;
}

} // namespace korva
