/*
 * Builds the preferences dialog as tabs whose controls are all registered in one TOptionFields,
 * then loads them from the preferences. During this run of the program it reopens on the page and
 * Layout tab shown last. Apply commits pending spin-box text and stores the controls into a copy
 * of the preferences. It then decides whether a rescale is needed and whether the drive rule
 * changed, replaces the preferences and calls the hook. OK applies and then saves the preferences
 * to the store. Every close saves the window placement and syncs the store.
 */
#include "Options.h"

#include "ColorsPage.h"
#include "OptionsPages.h"
#include "VehicleLengthField.h"
#include "model/DriveRule.h"
#include "settings/SettingsStore.h"
#include "views/WindowPlacement.h"

#include <QAbstractSpinBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korva {

namespace {

// Key under which the dialog's window placement is saved and restored.
const QString kPlacementName = QStringLiteral("Preferences");

// The page and Layout tab shown last; the dialog reopens on them while the
// program runs.
struct TShownPages
{
    int Page = 0;
    int LayoutTab = 0;
};

TShownPages &ShownLast()
{
    // Function-local static: it lives only for the program's run and is never written to the
    // store.
    static TShownPages shown;
    return shown;
}

// The travel time and delay report's column choices arrive with the report;
// until then the page stays empty.
QWidget *MakeReportPage()
{
    // Has no controls and registers no fields, so it loads and stores nothing.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ReportPage"));
    return page;
}

} // namespace

TOptionsDlg::TOptionsDlg(TPreferences &prefs, TSettingsStore &store, QWidget *parent)
    : QDialog(parent)
    , m_prefs(prefs)
    , m_store(store)
{
    setObjectName(QStringLiteral("TOptionsDlg"));
    setWindowTitle(QStringLiteral("Preferences"));
    buildPages();

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    m_okButton->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    QPushButton *applyButton = buttons->button(QDialogButtonBox::Apply);
    applyButton->setText(QStringLiteral("Apply"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(applyButton, &QPushButton::clicked, this, &TOptionsDlg::apply);

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_pages);
    column->addWidget(buttons);

    // Loading follows buildPages so every control is registered. The relabel then matches the
    // loaded drive rule whether or not loading toggled a radio button.
    m_fields.load(m_prefs);
    relabelForDriveRule(m_prefs.Layout.DriveRule);
    // Copied first because setting either tab index fires currentChanged. That runs
    // rememberShownPages, which overwrites ShownLast: setting the Layout tab would record page 0
    // before the saved page is restored.
    const TShownPages shown = ShownLast();
    m_layoutTabs->setCurrentIndex(shown.LayoutTab);
    m_pages->setCurrentIndex(shown.Page);

    // Sized first so the restored placement, when there is one, overrides the natural size.
    adjustSize();
    RestoreWindowPlacement(this, m_store, kPlacementName);
}

void TOptionsDlg::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));

    const TUnitsPage units = MakeUnitsPage(m_fields);
    m_layoutTabs = MakeLayoutTabs(m_fields);
    m_colors = new TColorsPage;
    // The colour page has no helper in TOptionFields, so its whole colour record is loaded and
    // stored by this pair.
    m_fields.add([this](const TPreferences &p) { m_colors->setColors(p.Colors); },
                 [this](TPreferences &p) { p.Colors = m_colors->colors(); });
    const TDefaultsPage defaults = MakeDefaultsPage(m_fields);
    // Kept so relabelForDriveRule can rewrite the caption later.
    m_leftPhaseLabel = defaults.LeftPhaseLabel;

    m_pages->addTab(units.Page, QStringLiteral("Units"));
    m_pages->addTab(m_layoutTabs, QStringLiteral("Layout"));
    m_pages->addTab(m_colors, QStringLiteral("Colors"));
    m_pages->addTab(defaults.Page, QStringLiteral("Defaults"));
    m_pages->addTab(MakeDesktopPage(m_fields), QStringLiteral("Desktop"));
    // A doubled ampersand shows as one literal ampersand instead of marking a shortcut.
    m_pages->addTab(MakeReportPage(), QStringLiteral("TT && D Report"));

    // The vehicle length field follows the unit choice at once, before any Apply.
    connect(units.VehicleLengthUnit, &QComboBox::currentIndexChanged, defaults.VehicleLength,
            &TVehicleLengthField::setUnit);
    connect(units.DriveRule->buttons(), &QButtonGroup::idToggled, this,
            [this](int driveRule, bool checked) {
                // idToggled fires for the button being unchecked as well; only the newly checked
                // one relabels.
                if (checked)
                    relabelForDriveRule(driveRule);
            });
    connect(m_pages, &QTabWidget::currentChanged, this, &TOptionsDlg::rememberShownPages);
    connect(m_layoutTabs, &QTabWidget::currentChanged, this, &TOptionsDlg::rememberShownPages);
}

void TOptionsDlg::rememberShownPages()
{
    ShownLast() = {m_pages->currentIndex(), m_layoutTabs->currentIndex()};
}

void TOptionsDlg::relabelForDriveRule(int driveRule)
{
    m_leftPhaseLabel->setText(QString::fromStdString(DriveRuleText(LeftPhaseCaption, driveRule)));
    m_colors->setDriveRule(driveRule);
}

void TOptionsDlg::commitEdits()
{
    // Commits text typed but not yet confirmed, so the stored value is the one the user sees.
    for (QAbstractSpinBox *box : findChildren<QAbstractSpinBox *>())
        box->interpretText();
}

void TOptionsDlg::apply()
{
    commitEdits();
    // Starts from the current preferences so anything no control covers keeps its value.
    // DecideRescale compares old and new before m_prefs is replaced.
    TPreferences edited = m_prefs;
    m_fields.store(edited);

    TPreferencesApplied applied;
    applied.Rescale = DecideRescale(m_prefs, edited);
    applied.DriveRuleChanged = edited.Layout.DriveRule != m_prefs.Layout.DriveRule;
    m_prefs = edited;
    // Without a hook the preferences still change in memory; nothing else is told.
    if (m_applyHook)
        m_applyHook(applied);
}

void TOptionsDlg::accept()
{
    // Moving focus to OK first makes any field being edited lose focus before apply reads it.
    m_okButton->setFocus();
    apply();
    // Only OK writes the preferences to the store; Apply changes them in memory only.
    m_store.savePreferences(m_prefs);
    QDialog::accept();
}

void TOptionsDlg::done(int result)
{
    // Runs for OK, Cancel and closing the window alike, so the placement is always saved.
    SaveWindowPlacement(this, m_store, kPlacementName);
    m_store.sync();
    QDialog::done(result);
}

} // namespace korva
