#pragma once

// Every command of the main window in one table: its name, caption, key,
// status tip and the menu it sits in. The actions, menus and key owners are
// all built from it. Plain C++: the rules that enable the commands work on
// the table without any window.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace korva {

enum class TCommand : int {
    // File
    FileNew,
    FileOpen,
    FileMerge,
    FileSave,
    FileSaveAs,
    FileExtract,
    FileUTDFTransfer,
    TimingPlan11,
    FileClose,
    FilePrint,
    FilePrintSetup,
    FileExit,
    // Edit
    EditUndo,
    EditCutDiagram,
    EditCutIntersection,
    EditCopyDiagram,
    EditCopyIntersection,
    EditCopyTemplate,
    EditPaste,
    EditPreviousPageAction,
    EditNextPageAction,
    EditToggleDgmType,
    FlipDiagramOrientation,
    CreateAnnotationAction,
    EditFont,
    EditTransparentAction,
    EditOpaqueAction,
    EditCutText,
    EditCopyText,
    EditPasteText,
    EditUndoText,
    EditRedoText,
    EditDeleteText,
    // View
    ViewOutline,
    ViewNetwork,
    ViewPlots,
    ViewReport,
    ViewTTandDReport,
    ViewNetworkParameters,
    ViewDiagramParameters,
    ViewIntersectionParameters,
    ViewZoomIn,
    ViewZoomOut,
    ViewToolbar,
    ViewStatusBar,
    ViewHints,
    ViewOptions,
    // Template, Optimize, GPS
    TemplateApplyOne,
    TemplateApplyAll,
    TemplateSave,
    OptimizeOffsetsAction,
    OptimizeFineTuneAction,
    OptimizePlanTransitionAction,
    OptimizeMaxBandwidthAction,
    ViewGPS,
    ToggleGPSConnection,
    StartLoggingAction,
    ImportTripLogsAction,
    // Window
    WindowCascade,
    WindowTileHorizontal,
    WindowTileVertical,
    WindowMinimizeAll,
    WindowArrangeAll,
    WindowRefresh,
    // Help
    HelpContents,
    HelpCommands,
    HelpSearch,
    HelpFrequentQuestions,
    HelpOnHelp,
    HelpSampleDiagram,
    HelpCheckForUpdates,
    HelpAbout1,
    HelpAnnotationAction,
    // The diagram popup's items, stepped by their keys while it is closed
    PopupForwardFlow,
    PopupReverseFlow,
    PopupForwardBand,
    PopupReverseBand,
    PopupForwardQueue,
    PopupReverseQueue,
    PopupCycleLength,
    PopupOffsetReference,
    PopupPhaseSequence,
    PopupSideStreetPhase,
    PopupCrossingArtery,
};

inline constexpr int CommandCount = static_cast<int>(TCommand::PopupCrossingArtery) + 1;

constexpr int CommandIndex(TCommand command)
{
    return static_cast<int>(command);
}

// Who a command's key belongs to when another command shares it.
enum class TKeyClaim : unsigned char {
    Always, // whenever the command is enabled
    DiagramFocus, // only while a diagram window has the keyboard focus
    AnnotationFocus, // only while the annotation editor has the focus
};

struct TCommandEntry
{
    TCommand Id;
    std::string_view Name; // the action's object name
    std::string_view Caption;
    // Portable key text ("Ctrl+O"; several keys joined by "; "), empty for none.
    std::string_view Key;
    std::string_view StatusTip;
    // The menu it is shown in: menu captions joined by '/', empty for none
    // (the key still works). A submenu caption starting with '-' has a
    // separator before it.
    std::string_view Menu;
    bool Separator = false; // a separator before the item in its menu
    bool Checkable = false;
    TKeyClaim Claim = TKeyClaim::Always;
};

using TCommandTable = std::array<TCommandEntry, CommandCount>;

const TCommandTable &CommandTable();

inline const TCommandEntry &CommandEntry(TCommand command)
{
    return CommandTable()[static_cast<std::size_t>(command)];
}

std::optional<TCommand> CommandByName(std::string_view name);

// The keys of an entry, one by one.
std::vector<std::string_view> CommandKeys(const TCommandEntry &entry);

} // namespace korva
