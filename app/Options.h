#pragma once

// The preferences dialog: units, what the diagrams show, their colours, the
// defaults of new arteries and intersections and the desktop switches.
// "Apply" and OK put the edits into effect at once; OK also stores them.

#include "OptionFields.h"
#include "model/PreferenceChanges.h"
#include "model/Preferences.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;

namespace korva {

class TColorsPage;
class TSettingsStore;

// What an "Apply" (or OK) changed that the windows must follow.
struct TPreferencesApplied
{
    TRescaleDecisions Rescale;
    bool DriveRuleChanged = false; // texts naming turns read differently now
};

class TOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    using TApplyHook = std::function<void(const TPreferencesApplied &)>;

    TOptionsDlg(TPreferences &prefs, TSettingsStore &store, QWidget *parent = nullptr);

    // Called after every apply, with the preferences already changed.
    void setApplyHook(TApplyHook hook) { m_applyHook = std::move(hook); }

    // Puts the controls into the preferences.
    void apply();

    void accept() override;
    void done(int result) override;

private:
    void buildPages();
    void rememberShownPages();
    void relabelForDriveRule(int driveRule);
    void commitEdits();

    TPreferences &m_prefs;
    TSettingsStore &m_store;
    TOptionFields m_fields;
    TApplyHook m_applyHook;

    QTabWidget *m_pages = nullptr;
    QTabWidget *m_layoutTabs = nullptr;
    TColorsPage *m_colors = nullptr;
    QLabel *m_leftPhaseLabel = nullptr;
    QPushButton *m_okButton = nullptr;
};

} // namespace korva
