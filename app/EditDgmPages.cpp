// The "&Diagram", "&Artery" and "D&irectional" pages of the artery dialog.

#include "EditDgm.h"
#include "EditDgmFields.h"
#include "OptionFields.h"
#include "model/Enums.h"
#include "model/Text1252.h"
#include "model/Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korva {

namespace {

using F = TArteryField;
using T = TScaleTrigger;

// Builds the QString from the view's explicit size, so the text need not be null-terminated.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The caption with the unit between its parentheses, naming its field.
QLabel *Label(const char *caption, std::string_view unit, QWidget *buddy)
{
    // The object name is the buddy's name plus "Label" (for example "HeightEdit" gives
    // "HeightEditLabel"). The buddy lets the caption's & mnemonic move focus to the field.
    auto *label = new QLabel(Text(UnitLabel(caption, unit)));
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setBuddy(buddy);
    return label;
}

// This is the same as the unit overload, but the caption is used as UTF-8 exactly as given.
QLabel *Label(const char *caption, QWidget *buddy)
{
    auto *label = new QLabel(QString::fromUtf8(caption));
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setBuddy(buddy);
    return label;
}

// The object name is taken as Latin-1. Callers connect clicked only after this, so the initial
// setChecked here reaches none of their handlers.
QCheckBox *Check(const char *name, const char *caption, bool checked)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// A stored index outside the entries selects none.
QComboBox *Combo(const char *name, const QStringList &items, int index)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setCurrentIndex(index < items.size() ? index : -1);
    return box;
}

// Entry i is the text of id firstId + i. An id without text gives an empty entry, so positions
// still line up with the stored indices.
QStringList EnumList(int firstId, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << Text(EnumText(firstId + i).value_or(std::string_view()));
    return texts;
}

// These are identity conversions for fields kept in their stored units. They fit the
// to/from-display slots of number() and ignore the units.
double Unchanged(float value, const TUnitsOfMeasure &)
{
    return static_cast<double>(value);
}

float UnchangedBack(double value, const TUnitsOfMeasure &)
{
    return static_cast<float>(value);
}

// Upper bounds for entry fields. MaxPaper also caps the vehicle length on the artery page.
constexpr double MaxPaper = 1000.0;
constexpr double MaxScale = 1.0e7;

} // namespace

// Each control writes straight into m_values.Diagram when the user acts on it. Type, centering and
// forward-direction changes then call followRules, and scale-lock changes call followScales with
// the trigger that changed. Several widgets are kept in members for use outside this method.
QWidget *TArterialDiagramDlg::diagramPage()
{
    DiagramParmRecord &d = m_values.Diagram;
    const TUnitsOfMeasure &units = m_context.Prefs.Units;
    // The paper unit word is held as a std::string so it can be joined into the scale units below,
    // as in "seconds/" + paper.
    const std::string paper(PaperUnitWord(units.DiagramSizeUnit));

    m_type = new TChoiceBox(QStringLiteral("TypeOfDiagram"), QStringLiteral("Type of Diagram"),
                            {{QStringLiteral("&Time-Space"), DtTimeSpace},
                             {QStringLiteral("&Platoon-Progression"), DtPlatoonProgression},
                             {QStringLiteral("Tim&e-Location"), DtTimeLocation}});
    m_type->setValue(d.DiagramType);
    // The clicked button's id is the diagram type, narrowed to the stored byte. followRules runs
    // after the store, so it sees the new type.
    connect(m_type->buttons(), &QButtonGroup::idClicked, this, [this](int id) {
        m_values.Diagram.DiagramType = static_cast<std::uint8_t>(id);
        followRules();
    });

    // Only height and width pass a scale trigger. The margins and both scales pass std::nullopt.
    auto *height = number("HeightEdit", 2, MaxPaper, F::Height, d.Height, T::Height, PaperToDisplay,
                          PaperFromDisplay);
    auto *width = number("WidthEdit", 2, MaxPaper, F::Width, d.Width, T::Width, PaperToDisplay,
                         PaperFromDisplay);
    m_center = Check("CenterDiagramOnPage", "&Center on Page", d.CenterDiagramOnPage);
    // The new centering is stored before followRules runs.
    connect(m_center, &QCheckBox::clicked, this, [this](bool on) {
        m_values.Diagram.CenterDiagramOnPage = on;
        followRules();
    });
    auto *top = number("TopMargin", 2, MaxPaper, F::TopMargin, d.TopMargin, std::nullopt,
                       PaperToDisplay, PaperFromDisplay);
    auto *left = number("LeftMargin", 2, MaxPaper, F::LeftMargin, d.LeftMargin, std::nullopt,
                        PaperToDisplay, PaperFromDisplay);

    m_vscale = number("VScale", 2, MaxScale, F::VScale, d.VScale, std::nullopt, VScaleToDisplay,
                      VScaleFromDisplay);
    // Index 0 is "Locked", and indexes 1 to 7 read "2 Cycles" to "8 Cycles". A stored AutoVScale
    // of n above 0 therefore means n + 1 cycles: 3 shows "4 Cycles". A stored 8 or more selects no
    // entry.
    QStringList locks {QStringLiteral("Locked")};
    for (int cycles = 2; cycles <= 8; ++cycles)
        locks << QStringLiteral("%1 Cycles").arg(cycles);
    auto *autoV = Combo("AutoVScale", locks, d.AutoVScale);
    // The chosen row's index is stored as the lock value, then the vertical lock's scale rules are
    // followed.
    connect(autoV, &QComboBox::activated, this, [this](int index) {
        m_values.Diagram.AutoVScale = static_cast<std::uint8_t>(index);
        followScales(T::VerticalLock);
    });

    // The horizontal scale's decimals follow the distance unit, unlike the fixed two used for the
    // vertical scale.
    m_hscale = number("HScale", DistanceEntryDecimals(units.DistanceUnit), MaxScale, F::HScale,
                      d.HScale, std::nullopt, HScaleToDisplay, HScaleFromDisplay);
    // The box is checked when the horizontal scale is unlocked, and a click follows the horizontal
    // lock's scale rules.
    auto *unlocked = Check("AutoHScale", "&Unlocked", d.AutoHScale);
    connect(unlocked, &QCheckBox::clicked, this, [this](bool on) {
        m_values.Diagram.AutoHScale = on;
        followScales(T::HorizontalLock);
    });
    // This value is only stored; no rule is followed afterwards.
    m_bothRings =
        Check("BothRingsAllCycles", "&Show Both Rings on All Cycles", d.BothRingsAllCycles);
    connect(m_bothRings, &QCheckBox::clicked, this,
            [this](bool on) { m_values.Diagram.BothRingsAllCycles = on; });

    auto *page = new QWidget;
    auto *form = new QFormLayout;
    // Each "()" caption gets the paper unit word placed between its parentheses.
    form->addRow(Label("&Height ()", paper, height), height);
    form->addRow(Label("&Width ()", paper, width), width);
    form->addRow(m_center);
    QLabel *topLabel = Label("T&op Margin ()", paper, top);
    QLabel *leftLabel = Label("&Left Margin ()", paper, left);
    form->addRow(topLabel, top);
    form->addRow(leftLabel, left);
    // The two margin labels and fields are gathered so they can be handled as one group.
    m_margins = {topLabel, top, leftLabel, left};
    auto *vrow = new QHBoxLayout;
    vrow->addWidget(m_vscale);
    vrow->addWidget(autoV);
    // The vertical scale is in seconds per paper unit, and the horizontal one below is in distance
    // units per paper unit.
    form->addRow(Label("&Vertical Scale ()", "seconds/" + paper, m_vscale), vrow);
    QLabel *hlabel =
        Label("Hori&zontal Scale ()",
              std::string(DistanceUnitWord(units.DistanceUnit)) + "/" + paper, m_hscale);
    auto *hrow = new QHBoxLayout;
    hrow->addWidget(m_hscale);
    hrow->addWidget(unlocked);
    form->addRow(hlabel, hrow);
    // The horizontal scale's label, field and unlock box are kept together as one group.
    m_hscaleControls = {hlabel, m_hscale, unlocked};
    form->addRow(m_bothRings);

    // The type choice sits to the left of the form.
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(m_type);
    layout->addLayout(form);
    return page;
}

// As on the diagram page, each control writes into m_values.Arterial. Only a forward-direction
// change calls followRules.
QWidget *TArterialDiagramDlg::arteryPage()
{
    ArterialParmRecord &a = m_values.Arterial;
    const TUnitsOfMeasure &units = m_context.Prefs.Units;
    // This stored text length caps both line edits.
    const auto textLength = static_cast<int>(ArterialParmRecord::TextLength);

    // The name is stored as CP1252 and shown as UTF-8. m_shownName keeps the text as first shown,
    // before any edit.
    m_name = new QLineEdit(QString::fromStdString(Cp1252ToUtf8(a.DiagramName)));
    m_name->setObjectName(QStringLiteral("NameOfDiagram"));
    m_name->setMaxLength(textLength);
    m_shownName = m_name->text();
    m_notes = new QLineEdit(QString::fromStdString(Cp1252ToUtf8(a.ArterialNotes)));
    m_notes->setObjectName(QStringLiteral("Memo"));
    m_notes->setMaxLength(textLength);
    m_shownNotes = m_notes->text();

    // Row i stands for ForwardDirectionOfChoice(i). The stored direction is mapped back with
    // ChoiceOfForwardDirection to pick the starting row.
    QStringList directions;
    for (int i = 0; i < ForwardDirectionChoiceCount; ++i)
        directions << Text(BoundLabel(ForwardDirectionOfChoice(i)));
    m_direction =
        Combo("OrientationOfRight", directions, ChoiceOfForwardDirection(a.ForwardDirection));
    // The bound label starts empty; nothing in this method sets its text.
    m_bound = new QLabel;
    m_bound->setObjectName(QStringLiteral("BoundLabel"));
    connect(m_direction, &QComboBox::activated, this, [this](int index) {
        m_values.Arterial.ForwardDirection = ForwardDirectionOfChoice(index);
        followRules();
    });
    // There are nine offset-reference texts. The chosen index is stored as is, and a stored value
    // of 9 or more selects none.
    auto *reference =
        Combo("OffsetReference", EnumList(OffsetReferenceTextsId, 9), a.OffsetReference);
    connect(reference, &QComboBox::activated, this, [this](int index) {
        m_values.Arterial.OffsetReference = static_cast<std::uint8_t>(index);
    });

    // Decimals follow the vehicle-length unit. The paper maximum is reused as the length limit.
    auto *length = number("FeetPerVehicle", DistanceEntryDecimals(units.VehicleLengthUnit),
                          MaxPaper, F::VehicleLength, a.FeetPerVehicle, std::nullopt,
                          VehicleLengthToDisplay, VehicleLengthFromDisplay);
    QLabel *lengthLabel =
        Label("Average Vehicle &Length ()", DistanceUnitWord(units.VehicleLengthUnit), length);
    m_vehicleLength = {lengthLabel, length};
    // The factor has two decimals up to 9.99 and passes no field id. The time has one decimal up
    // to 9999.9 seconds. Neither is converted.
    auto *factor = number("DispersionFactor", 2, 9.99, std::nullopt, a.DispersionFactor,
                          std::nullopt, Unchanged, UnchangedBack);
    auto *time = number("DispersionTime", 1, 9999.9, F::DispersionTime, a.DispersionTime,
                        std::nullopt, Unchanged, UnchangedBack);
    m_dispersion = new QGroupBox(QStringLiteral("Platoon Dispersion"));
    m_dispersion->setObjectName(QStringLiteral("PlatoonDispersion"));
    auto *dispersion = new QFormLayout(m_dispersion);
    dispersion->addRow(Label("&Factor", factor), factor);
    dispersion->addRow(Label("&Time (seconds)", time), time);

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // The long captions take their own rows above their edits.
    form->addRow(Label("&Name of Diagram or Artery, time of day, whatever", m_name));
    form->addRow(m_name);
    form->addRow(Label("N&otes, group #, etc.:", m_notes));
    form->addRow(m_notes);
    auto *directionRow = new QHBoxLayout;
    directionRow->addWidget(m_direction);
    directionRow->addWidget(m_bound);
    form->addRow(Label("Forward &Direction", m_direction), directionRow);
    form->addRow(Label("Offset &Reference Point", reference), reference);
    form->addRow(lengthLabel, length);
    form->addRow(m_dispersion);
    return page;
}

// Direction 0 is the forward box and names its widgets "…Right". Direction 1 is the reverse box
// and uses "…Left".
QWidget *TArterialDiagramDlg::directionBox(int direction)
{
    const auto d = static_cast<std::size_t>(direction);
    const ArterialParmRecord &a = m_values.Arterial;
    const char *side = direction == 0 ? "Right" : "Left";
    const auto name = [side](const char *base) {
        return std::string(base) + side;
    };

    // The box for direction d is checked when OneWay equals 1 - d. So OneWay 1 checks the forward
    // box and 0 checks the reverse one.
    m_oneWay[d] = Check(name("OneWayCheckBox").c_str(), "&One-way", a.OneWay == 1 - direction);
    // The new OneWay comes from OneWayAfterBox, which is given the old value, this box's direction
    // and its new state. followRules then runs.
    connect(m_oneWay[d], &QCheckBox::clicked, this, [this, direction](bool on) {
        m_values.Arterial.OneWay = OneWayAfterBox(m_values.Arterial.OneWay, direction, on);
        followRules();
    });
    // The four entries map to indexes 0 to 3 of ShowFlowCycle[d]. A stored 4 or more selects none.
    m_showFlow[d] = Combo(name("ShowFlow").c_str(),
                          {QStringLiteral("All"), QStringLiteral("Alternating"),
                           QStringLiteral("Alternate 2"), QStringLiteral("No")},
                          a.ShowFlowCycle[d]);
    connect(m_showFlow[d], &QComboBox::activated, this, [this, d](int index) {
        m_values.Arterial.ShowFlowCycle[d] = static_cast<std::uint8_t>(index);
    });
    // The clipped-band flag is only stored; no rule follows.
    m_clipBand[d] =
        Check(name("ShowClippedBand").c_str(), "Show all-&clipped band", a.ShowClipBand[d]);
    connect(m_clipBand[d], &QCheckBox::clicked, this,
            [this, d](bool on) { m_values.Arterial.ShowClipBand[d] = on; });

    // The title and the object name ("DirectionRight" or "DirectionLeft") both follow the
    // direction.
    auto *box = new QGroupBox(direction == 0 ? QStringLiteral("Forward Direction")
                                             : QStringLiteral("Reverse Direction"));
    box->setObjectName(QString::fromStdString(name("Direction")));
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(m_oneWay[d]);
    layout->addWidget(Label("Show &Flow", m_showFlow[d]));
    layout->addWidget(m_showFlow[d]);
    layout->addWidget(m_clipBand[d]);
    layout->addStretch();
    return box;
}

// The forward direction on the right, as the diagram draws it.
QWidget *TArterialDiagramDlg::directionalPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(directionBox(1));
    layout->addWidget(directionBox(0));
    return page;
}

} // namespace korva
