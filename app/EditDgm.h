#pragma once

// The artery and diagram dialog: the two records of one artery on four
// pages, edited on the dialog's own values; OK checks the forward
// direction and applies the values as one undo step.

#include "edit/ArteryEditApply.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace korva {

class TArteryNumberField;
class TChoiceBox;
class TSettingsStore;

struct TArteryDialogContext
{
    TNetwork &Network;
    TDiagramArterial &Artery;
    const TPreferences &Prefs;
    TPrompter &Prompter;
    TUndoRecorder *Recorder = nullptr;
    TSettingsStore *Store = nullptr; // keeps the placement when given
};

// The pages, in order.
enum TArteryDialogPage { DiagramPage = 0, ArteryPage = 1, DirectionalPage = 2, FontsPage = 3 };

class TArterialDiagramDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TArterialDiagramDlg(TArteryDialogContext context, QWidget *parent = nullptr);
    ~TArterialDiagramDlg() override;

    // What OK would write, as edited so far (numbers being typed not yet).
    const TArteryEditValues &values() const { return m_values; }
    // What OK did; Applied stays false until the values were written.
    const TArteryEditOutcome &outcome() const { return m_outcome; }
    QTabWidget *pages() const { return m_pages; }

    // OK: the button takes the focus, refused numbers and the direction
    // checks keep the dialog open, then the values are applied.
    void done(int result) override;

private:
    QWidget *diagramPage();
    QWidget *arteryPage();
    QWidget *directionalPage();
    QWidget *fontsPage();
    QWidget *directionBox(int direction);

    // A number bound to a value of the records; leaving it takes what was
    // typed and moves the scales the trigger calls for.
    TArteryNumberField *number(const char *name, int decimals, double maximum,
                               std::optional<TArteryField> bound, float &value,
                               std::optional<TScaleTrigger> trigger,
                               double (*toDisplay)(float, const TUnitsOfMeasure &),
                               float (*fromDisplay)(double, const TUnitsOfMeasure &));
    void take(TArteryNumberField *field);
    TArteryNumberField *refusedField() const;
    void takeTexts();
    void followRules();
    void followScales(TScaleTrigger trigger);

    void showFontRegion(int region);
    QStringList fillSizes(const QString &family);
    void fontFamilyChosen(const QString &family);
    void fontSizeChosen(int row);
    void fontStyleToggled(std::uint8_t bit, bool on);
    void showSample();
    DiagramFont &regionFont();

    TArteryDialogContext m_context;
    TArteryEditValues m_values;
    TArteryEditOutcome m_outcome;
    QTabWidget *m_pages = nullptr;
    QAbstractButton *m_ok = nullptr;

    struct TNumber
    {
        TArteryNumberField *Field;
        float *Value;
        std::optional<TScaleTrigger> Trigger;
    };
    std::vector<TNumber> m_numbers;
    TArteryNumberField *m_vscale = nullptr;
    TArteryNumberField *m_hscale = nullptr;

    // "&Diagram"
    TChoiceBox *m_type = nullptr;
    QCheckBox *m_center = nullptr;
    std::vector<QWidget *> m_margins;
    std::vector<QWidget *> m_hscaleControls;
    QCheckBox *m_bothRings = nullptr;
    // "&Artery"
    QLineEdit *m_name = nullptr;
    QLineEdit *m_notes = nullptr;
    QString m_shownName;
    QString m_shownNotes;
    QComboBox *m_direction = nullptr;
    QLabel *m_bound = nullptr;
    std::vector<QWidget *> m_vehicleLength;
    QGroupBox *m_dispersion = nullptr;
    // "D&irectional", forward [0] and reverse [1]
    std::array<QCheckBox *, 2> m_oneWay {};
    std::array<QComboBox *, 2> m_showFlow {};
    std::array<QCheckBox *, 2> m_clipBand {};
    // "&Fonts"
    TChoiceBox *m_region = nullptr;
    QListWidget *m_families = nullptr;
    QListWidget *m_sizes = nullptr;
    std::array<QAbstractButton *, 4> m_styles {};
    QLabel *m_sample = nullptr;
    int m_fontRegion = TitleFont;
    bool m_showing = false; // controls being filled, not edited
};

inline constexpr const char *ArteryDialogCaption = "Diagram / Arterial";
inline constexpr const char *ArteryDialogPlacementName = "ArterialDiagram";
inline constexpr const char *FontSampleText = "AaBb && Cc ";

// The sizes a freely scaling font family offers.
QStringList ScalableFontSizes();
// The row of the size nearest to the given one (the first of two as near);
// -1 for no sizes.
int NearestFontSize(const QStringList &sizes, int size);

} // namespace korva
