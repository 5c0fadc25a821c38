/*
 * Builds the artery dialog around m_values, a copy of the artery's values that every control
 * edits; the artery and network change only in done, once OK passes its checks. Each number field
 * is entered in m_numbers with a pointer into m_values and an optional scale trigger. take writes
 * a committed number back and lets FollowScales recompute the dependent scale. followRules
 * derives, from the values alone, which controls are enabled, hidden or checked. done flushes
 * pending text, keeps the dialog open on a refused number or a failed direction check, then
 * applies the edit and saves the dialog's placement.
 */
#include "EditDgm.h"

#include "EditDgmFields.h"
#include "model/HelpTopics.h"
#include "model/Text1252.h"
#include "views/DriveRuleWidgets.h"
#include "views/HelpPages.h"
#include "views/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korva {

TArterialDiagramDlg::TArterialDiagramDlg(TArteryDialogContext context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_values(ArteryEditValuesOf(context.Artery))
{
    setObjectName(QStringLiteral("TArterialDiagramDlg"));
    setWindowTitle(QString::fromLatin1(ArteryDialogCaption));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    // While the pages are built, m_showing is true, so signals fired by filling controls, such as
    // the fonts page selecting a size row, are not taken as edits.
    m_showing = true;
    m_pages->addTab(diagramPage(), QStringLiteral("&Diagram"));
    m_pages->addTab(arteryPage(), QStringLiteral("&Artery"));
    m_pages->addTab(directionalPage(), QStringLiteral("D&irectional"));
    m_pages->addTab(fontsPage(), QStringLiteral("&Fonts"));
    m_showing = false;
    // Runs after all four pages exist, because it touches controls on three of them.
    followRules();

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { ShowHelpPage(help::page::ArteryEditor); });
    SetHelpPage(this, help::page::ArteryEditor);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    ApplyDriveRule(this, context.Prefs.Layout.DriveRule);
    if (m_context.Store)
        RestoreWindowPlacement(this, *m_context.Store,
                               QString::fromLatin1(ArteryDialogPlacementName));
}

TArterialDiagramDlg::~TArterialDiagramDlg() = default;

TArteryNumberField *TArterialDiagramDlg::number(
    const char *name, int decimals, double maximum, std::optional<TArteryField> bound, float &value,
    std::optional<TScaleTrigger> trigger, double (*toDisplay)(float, const TUnitsOfMeasure &),
    float (*fromDisplay)(double, const TUnitsOfMeasure &))
{
    // The units are copied into the conversion lambdas, so the field converts with the units in
    // force when it was built.
    const TUnitsOfMeasure units = m_context.Prefs.Units;
    auto *field = new TArteryNumberField(
        QString::fromLatin1(name), decimals, maximum, bound,
        [units, toDisplay](float v) { return toDisplay(v, units); },
        [units, fromDisplay](double v) { return fromDisplay(v, units); });
    field->setInternal(value);
    // The entry points into m_values, which lives as long as the dialog, so taking a number writes
    // straight into the values OK will apply.
    m_numbers.push_back({field, &value, trigger});
    connect(field, &QLineEdit::editingFinished, this, [this, field] { take(field); });
    return field;
}

void TArterialDiagramDlg::take(TArteryNumberField *field)
{
    // Only the entry for this field can write, and only when commit reports a changed value;
    // unchanged text leaves the stored float exactly as it was.
    for (const TNumber &n : m_numbers) {
        if (n.Field != field || !field->commit())
            continue;
        *n.Value = field->internal();
        if (n.Trigger)
            followScales(*n.Trigger);
    }
}

// A number the user changed to something the artery does not take.
TArteryNumberField *TArterialDiagramDlg::refusedField() const
{
    for (const TNumber &n : m_numbers)
        if (n.Field->refused())
            return n.Field;
    return nullptr;
}

// Each text is re-encoded only when it differs from what was shown, so an untouched name or note
// keeps its stored bytes even if the Windows-1252 round trip would alter them.
void TArterialDiagramDlg::takeTexts()
{
    if (m_name->text() != m_shownName)
        m_values.Arterial.DiagramName = Utf8ToCp1252(m_name->text().toStdString());
    if (m_notes->text() != m_shownNotes)
        m_values.Arterial.ArterialNotes = Utf8ToCp1252(m_notes->text().toStdString());
}

void TArterialDiagramDlg::followRules()
{
    const TArteryEditRules rules = ArteryEditRules(m_values);
    for (QWidget *w : m_vehicleLength)
        w->setEnabled(rules.VehicleLengthEnabled);
    m_dispersion->setEnabled(rules.DispersionEnabled);
    for (QWidget *w : m_hscaleControls)
        w->setHidden(!rules.HScaleVisible);
    m_bothRings->setHidden(!rules.BothRingsVisible);
    for (QWidget *w : m_margins)
        w->setEnabled(rules.MarginsEnabled);
    // Index 0 is the forward direction and 1 the reverse; the one-way box's checked state is set
    // from the rules, replacing whatever it showed.
    for (std::size_t d = 0; d < 2; ++d) {
        const TDirectionControls &c = rules.Directions[d];
        m_oneWay[d]->setChecked(c.OneWayChecked);
        m_oneWay[d]->setEnabled(c.OneWayEnabled);
        m_showFlow[d]->setEnabled(c.ShowFlowEnabled);
        m_clipBand[d]->setEnabled(c.ClipBandEnabled);
    }
    m_bound->setText(QString::fromStdString(BoundLabel(m_values.Arterial.ForwardDirection)));
}

void TArterialDiagramDlg::followScales(TScaleTrigger trigger)
{
    // FollowScales returns false when no scale moved. Otherwise only the affected field is shown
    // again: width and horizontal-lock triggers move HScale, and every other trigger moves VScale.
    if (!FollowScales(m_context.Network, m_context.Artery, m_values.Diagram, trigger, m_fontRegion,
                      m_context.Prefs))
        return;
    if (trigger == TScaleTrigger::Width || trigger == TScaleTrigger::HorizontalLock)
        m_hscale->setInternal(m_values.Diagram.HScale);
    else
        m_vscale->setInternal(m_values.Diagram.VScale);
}

void TArterialDiagramDlg::done(int result)
{
    if (result == Accepted) {
        // Takes what is being typed, as leaving the field would.
        m_ok->setFocus();
        // Every field is taken explicitly, not only the one that had the focus, before texts are
        // read and refusals are checked.
        for (const TNumber &n : m_numbers)
            take(n.Field);
        takeTexts();
        // Walks up from the refused field to the page that holds it and shows that page, then
        // focuses the field and returns without closing.
        if (TArteryNumberField *refused = refusedField()) {
            for (QWidget *w = refused; w; w = w->parentWidget())
                if (m_pages->indexOf(w) >= 0)
                    m_pages->setCurrentWidget(w);
            refused->setFocus();
            return;
        }
        // When the direction check fails, the artery page is shown with the direction box focused
        // and the dialog stays open.
        if (!CheckArteryDirection(m_context.Network, m_context.Artery, m_values,
                                  m_context.Prompter)) {
            m_pages->setCurrentIndex(ArteryPage);
            m_direction->setFocus();
            return;
        }
        // m_outcome is set only on this path, so Cancel and the early returns leave Applied false.
        m_outcome = ApplyArteryEdit(m_context.Network, m_context.Artery, m_values, m_context.Prefs,
                                    m_context.Prompter, m_context.Recorder);
    }
    // The placement is saved on both OK and Cancel, but not when done returned early above.
    if (m_context.Store)
        SaveWindowPlacement(this, *m_context.Store, QString::fromLatin1(ArteryDialogPlacementName));
    QDialog::done(result);
}

} // namespace korva
