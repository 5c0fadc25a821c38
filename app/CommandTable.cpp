/*
 * Holds the program's one compile-time table of commands and answers lookups on it. Entries sit in
 * the order of TCommand, so CommandEntry finds a row by using the enum value as the array index,
 * and a static_assert over InOrder stops the build when that order breaks. CommandByName maps an
 * action's object name back to its command by scanning the table, and CommandKeys splits an
 * entry's key text into single keys. Menu paths are spelled once as constants and shared by the
 * entries of each menu.
 */
#include "CommandTable.h"

namespace korva {

namespace {

using C = TCommand;
// Sep and Check fill the positional Separator and Checkable fields of an entry; an entry that
// needs Checkable alone passes false for Separator ahead of it, as the annotation transparency
// items and the status-bar and hints items do.
constexpr bool Sep = true;
constexpr bool Check = true;

// A menu path joins captions with '/', and a '-' opening a submenu caption asks for a separator
// before that submenu, so kUtdf puts the UTDF submenu after a separator in File. As in Qt captions
// generally, & marks the mnemonic letter and && stands for a plain ampersand, as in "TT && D
// Report...". Sharing one constant keeps each path spelled the same in every entry that uses it.
constexpr std::string_view kFile = "&File";
constexpr std::string_view kUtdf = "&File/-&UTDF";
// Three levels deep: the timing-plan submenu lies inside the UTDF submenu, and only TimingPlan11
// is listed in it.
constexpr std::string_view kPlans = "&File/-&UTDF/&Select Timing Plan";
constexpr std::string_view kEdit = "&Edit";
constexpr std::string_view kCut = "&Edit/-Cu&t";
constexpr std::string_view kCopy = "&Edit/-&Copy";
constexpr std::string_view kAnnotation = "&Edit/-&Annotation";
constexpr std::string_view kView = "&View";
constexpr std::string_view kParameters = "&View/-P&arameters";
constexpr std::string_view kTemplate = "&Template";
constexpr std::string_view kOptimize = "&Optimize";
constexpr std::string_view kGps = "&GPS";
constexpr std::string_view kWindow = "&Window";
constexpr std::string_view kHelp = "&Help";
// An empty path gives a command no menu item while its key still works; the annotation help and
// every Popup entry use it.
constexpr std::string_view kNone = "";

// Each entry gives, in field order, Id, Name, Caption, Key, StatusTip and Menu, then optionally
// Separator, Checkable and Claim; left-out trailing fields take false, false and
// TKeyClaim::Always. Rows must follow TCommand one for one: too many rows do not compile, and with
// too few the rest get Id FileNew, which InOrder rejects. Claim settles shared keys: Ctrl+V and
// Ctrl+Z, also bound to EditPaste and EditUndo, go to the annotation text commands only while the
// annotation editor has focus, and PopupOffsetReference takes Ctrl+O only while a diagram window
// does.
constexpr TCommandTable kTable = {{
    {C::FileNew, "FileNew", "&New", "Ctrl+N", "Begin a new diagram file", kFile},
    {C::FileOpen, "FileOpen", "&Open...", "Ctrl+O", "Open a diagram file", kFile},
    {C::FileMerge, "FileMerge", "&Merge...", "", "Add the arteries of another diagram file", kFile},
    {C::FileSave, "FileSave", "&Save", "Ctrl+S", "Save the diagram file", kFile, Sep},
    {C::FileSaveAs, "FileSaveAs", "Save &As...", "", "Save under a new name or as another kind",
     kFile},
    {C::FileExtract, "FileExtract", "&Extract...", "", "Save the current artery alone", kFile},
    {C::FileUTDFTransfer, "FileUTDFTransfer", "&Import/Export UTDF...", "",
     "Exchange timings with UTDF tables", kUtdf},
    {C::TimingPlan11, "TimingPlan11", "Timing Plan 1", "", "Use this UTDF timing plan", kPlans},
    {C::FileClose, "FileClose", "&Close", "", "Close the diagram file", kFile, Sep},
    {C::FilePrint, "FilePrint", "&Print...", "", "Print diagrams and reports", kFile, Sep},
    {C::FilePrintSetup, "FilePrintSetup", "Pr&inter Setup...", "", "Choose and set up the printer",
     kFile},
    {C::FileExit, "FileExit", "E&xit", "", "Close the program", kFile, Sep},

    {C::EditUndo, "EditUndo", "&Undo ", "Ctrl+Z", "Take back the last change", kEdit},
    {C::EditCutDiagram, "EditCutDiagram", "&Diagram", "",
     "Move the current artery to the clipboard", kCut},
    {C::EditCutIntersection, "EditCutIntersection", "&Intersection", "",
     "Move the selected intersection to the clipboard", kCut},
    {C::EditCopyDiagram, "EditCopyDiagram", "&Diagram", "",
     "Copy the current artery to the clipboard", kCopy},
    {C::EditCopyIntersection, "EditCopyIntersection", "&Intersection", "",
     "Copy the selected intersection to the clipboard", kCopy},
    {C::EditCopyTemplate, "EditCopyTemplate", "&Template", "",
     "Copy the template of the current artery to the clipboard", kCopy},
    {C::EditPaste, "EditPaste", "&Paste", "Ctrl+V", "Insert what the clipboard holds", kEdit},
    {C::EditPreviousPageAction, "EditPreviousPageAction", "&Previous Page", "PgUp",
     "Show the previous page", kEdit, Sep},
    {C::EditNextPageAction, "EditNextPageAction", "&Next Page", "PgDown", "Show the next page",
     kEdit},
    {C::EditToggleDgmType, "EditToggleDgmType", "Toggle Diagram Type", "Ctrl+T",
     "Show the next type of diagram", kEdit, Sep},
    {C::FlipDiagramOrientation, "FlipDiagramOrientation", "Flip Diagram Orientation", "",
     "Run the artery the other way", kEdit},
    {C::CreateAnnotationAction, "CreateAnnotationAction", "Create Annotation", "",
     "Add a text to the diagram", kEdit, Sep},
    {C::EditFont, "EditFont", "&Font...", "", "Choose the font of the annotation", kAnnotation},
    {C::EditTransparentAction, "EditTransparentAction", "&Transparent", "",
     "Let the diagram show through the annotation", kAnnotation, false, Check},
    {C::EditOpaqueAction, "EditOpaqueAction", "&Opaque", "",
     "Hide the diagram behind the annotation", kAnnotation, false, Check},
    {C::EditCutText, "EditCutText", "Cu&t", "Ctrl+X", "Move the selected text to the clipboard",
     kAnnotation, Sep, false, TKeyClaim::AnnotationFocus},
    {C::EditCopyText, "EditCopyText", "&Copy", "Ctrl+C", "Copy the selected text to the clipboard",
     kAnnotation, false, false, TKeyClaim::AnnotationFocus},
    {C::EditPasteText, "EditPasteText", "&Paste", "Ctrl+V", "Insert the clipboard's text",
     kAnnotation, false, false, TKeyClaim::AnnotationFocus},
    {C::EditUndoText, "EditUndoText", "&Undo", "Ctrl+Z", "Take back the last typing", kAnnotation,
     Sep, false, TKeyClaim::AnnotationFocus},
    {C::EditRedoText, "EditRedoText", "&Redo", "", "Do again what was taken back", kAnnotation},
    {C::EditDeleteText, "EditDeleteText", "&Delete Annotation", "", "Remove the annotation",
     kAnnotation, Sep},

    {C::ViewOutline, "ViewOutline", "&Outline View...", "", "Show the arterial outline", kView},
    {C::ViewNetwork, "ViewNetwork", "Network &View...", "", "Show the network view", kView},
    {C::ViewPlots, "ViewPlots", "&Plots from Trip Logs...", "", "Plot the runs of trip logs", kView,
     Sep},
    {C::ViewReport, "ViewReport", "Timings &Report...", "", "Show the timings report", kView},
    {C::ViewTTandDReport, "ViewTTandDReport", "TT && D Report...", "",
     "Show the travel time and delay report", kView},
    {C::ViewNetworkParameters, "ViewNetworkParameters", "&Network...", "F5",
     "Edit the cycle length and the scales of the network", kParameters},
    {C::ViewDiagramParameters, "ViewDiagramParameters", "&Diagram/Arterial...", "F6",
     "Edit the current artery and its diagram", kParameters},
    {C::ViewIntersectionParameters, "ViewIntersectionParameters", "&Intersection...", "F7",
     "Edit the selected intersection", kParameters},
    {C::ViewZoomIn, "ViewZoomIn", "Zoom &In", "Ctrl++; Ctrl+=", "Show the diagram larger", kView,
     Sep},
    {C::ViewZoomOut, "ViewZoomOut", "Zoom &Out", "Ctrl+-", "Show the diagram smaller", kView},
    {C::ViewToolbar, "ViewToolbar", "&Tool Bar", "", "Show or hide the tool bar", kView, Sep,
     Check},
    {C::ViewStatusBar, "ViewStatusBar", "&Status Bar", "", "Show or hide the status bar", kView,
     false, Check},
    {C::ViewHints, "ViewHints", "&Hints", "", "Show or hide the hints", kView, false, Check},
    {C::ViewOptions, "ViewOptions", "&Preferences...", "", "Edit the preferences", kView, Sep},

    {C::TemplateApplyOne, "TemplateApplyOne", "Apply to &One...", "",
     "Apply a template to the current artery", kTemplate},
    {C::TemplateApplyAll, "TemplateApplyAll", "&Apply to All...", "",
     "Apply a template to every artery", kTemplate},
    {C::TemplateSave, "TemplateSave", "&Save...", "", "Save the current artery as a template",
     kTemplate},
    {C::OptimizeOffsetsAction, "OptimizeOffsetsAction", "&Optimize Offsets...", "",
     "Choose offsets for progression", kOptimize},
    {C::OptimizeFineTuneAction, "OptimizeFineTuneAction", "&Fine Tune Offsets", "",
     "Improve the offsets one intersection at a time", kOptimize},
    {C::OptimizePlanTransitionAction, "OptimizePlanTransitionAction",
     "&Minimize Timing Plan Transition", "", "Shorten the change from the other timing plan",
     kOptimize},
    {C::OptimizeMaxBandwidthAction, "OptimizeMaxBandwidthAction", "Maximize &Bandwidth (Exact)...",
     "", "Choose the offsets that give the widest through bands", kOptimize, Sep},
    {C::ViewGPS, "ViewGPS", "&GPS Receiver...", "", "Show the GPS tracking window", kGps},
    {C::ToggleGPSConnection, "ToggleGPSConnection", "&Start GPS Tracking", "",
     "Start or stop GPS tracking", kGps},
    {C::StartLoggingAction, "StartLoggingAction", "Start &Logging Trips", "",
     "Start or stop recording trip logs", kGps},
    {C::ImportTripLogsAction, "ImportTripLogsAction", "&Import Trip Logs...", "",
     "Add the trip logs of a GPX or NMEA file", kGps, Sep},

    {C::WindowCascade, "WindowCascade", "&Cascade", "", "Arrange the windows overlapping", kWindow},
    {C::WindowTileHorizontal, "WindowTileHorizontal", "Tile &Horizontally", "",
     "Arrange the windows one above another", kWindow},
    {C::WindowTileVertical, "WindowTileVertical", "Tile &Vertically", "",
     "Arrange the windows side by side", kWindow},
    {C::WindowMinimizeAll, "WindowMinimizeAll", "&Minimize All", "", "Minimize every window",
     kWindow},
    {C::WindowArrangeAll, "WindowArrangeAll", "&Arrange All", "", "Line up the minimized windows",
     kWindow},
    {C::WindowRefresh, "WindowRefresh", "&Refresh", "", "Draw the active window again", kWindow,
     Sep},

    {C::HelpContents, "HelpContents", "&Contents", "", "Show the contents of the help", kHelp},
    {C::HelpCommands, "HelpCommands", "Co&mmands", "", "Show the help on the commands", kHelp},
    {C::HelpSearch, "HelpSearch", "&Search for Help On", "", "Search the help", kHelp},
    {C::HelpFrequentQuestions, "HelpFrequentQuestions", "&Frequent Questions", "",
     "Show the frequent questions", kHelp},
    {C::HelpOnHelp, "HelpOnHelp", "&How to Use Help", "", "Show how to use the help", kHelp},
    {C::HelpSampleDiagram, "HelpSampleDiagram", "&Sample Diagram File...", "",
     "Open a sample diagram file", kHelp, Sep},
    {C::HelpCheckForUpdates, "HelpCheckForUpdates", "Check for &Updates...", "",
     "Look for a newer version of the program", kHelp, Sep},
    {C::HelpAbout1, "HelpAbout1", "&About...", "", "Show the program's version", kHelp},
    {C::HelpAnnotationAction, "HelpAnnotationAction", "&Help", "", "Show the help on annotations",
     kNone},

    {C::PopupForwardFlow, "PopupForwardFlow", "Forward &Flow", "",
     "Show the next flow cycles of the forward direction", kNone},
    {C::PopupReverseFlow, "PopupReverseFlow", "Reverse F&low", "",
     "Show the next flow cycles of the reverse direction", kNone},
    {C::PopupForwardBand, "PopupForwardBand", "&Forward Band", "Ctrl+F",
     "Give the forward band the next action here", kNone},
    {C::PopupReverseBand, "PopupReverseBand", "&Reverse Band", "Ctrl+R",
     "Give the reverse band the next action here", kNone},
    {C::PopupForwardQueue, "PopupForwardQueue", "&Forward Queue", "Ctrl+F",
     "Show the queue of the next forward lane group", kNone},
    {C::PopupReverseQueue, "PopupReverseQueue", "&Reverse Queue", "Ctrl+R",
     "Show the queue of the next reverse lane group", kNone},
    {C::PopupCycleLength, "PopupCycleLength", "&Cycle Length", "Ctrl+L",
     "Run the intersection at the next cycle length", kNone},
    {C::PopupOffsetReference, "PopupOffsetReference", "&Offset Reference", "Ctrl+O",
     "Measure the offset from the next reference point", kNone, false, false,
     TKeyClaim::DiagramFocus},
    {C::PopupPhaseSequence, "PopupPhaseSequence", "&Phase Sequence", "Ctrl+P",
     "Use the next arterial left-turn sequence", kNone},
    {C::PopupSideStreetPhase, "PopupSideStreetPhase", "Si&de-Street Phase ", "Ctrl+D",
     "Use the next side-street left-turn sequence", kNone},
    {C::PopupCrossingArtery, "PopupCrossingArtery", "Crossing Arter&y", "",
     "Show the arteries that cross here", kNone},
}};

// Checks at compile time that every row's Id equals its position, the rule CommandEntry depends on
// when it indexes the array by enum value: FileSave is 3, so kTable[3].Id must be FileSave.
constexpr bool InOrder()
{
    // CommandCount is the array's size, so the loop reaches every row, the last popup item
    // included.
    for (int i = 0; i < CommandCount; ++i)
        if (static_cast<int>(kTable[static_cast<std::size_t>(i)].Id) != i)
            return false;
    return true;
}
// A row out of place or missing stops the build here rather than letting CommandEntry hand back
// another command's caption or key.
static_assert(InOrder(), "the table lists the commands in the order of TCommand");

} // namespace

// Returns the namespace-scope constexpr table itself, which lives for the whole program, so
// references to its entries and the string literals they view stay valid.
const TCommandTable &CommandTable()
{
    return kTable;
}

// Looks a command up by its object name with a linear scan in table order; the match is exact and
// case-sensitive, the first matching row wins, and a name no entry has gives nullopt.
std::optional<TCommand> CommandByName(std::string_view name)
{
    for (const TCommandEntry &entry : kTable)
        if (entry.Name == name)
            return entry.Id;
    return std::nullopt;
}

// Splits the key text on "; " into single keys, each a view into the entry's Key. For "Ctrl++;
// Ctrl+=" the first find returns 6, giving "Ctrl++"; the rest becomes "Ctrl+=", where find returns
// npos and substr takes it whole; the rest then empties and the loop stops with two keys.
// Splitting on the two-character separator keeps the '+' inside "Ctrl++" intact. An empty Key
// gives an empty vector.
std::vector<std::string_view> CommandKeys(const TCommandEntry &entry)
{
    std::vector<std::string_view> keys;
    std::string_view rest = entry.Key;
    while (!rest.empty()) {
        const std::size_t end = rest.find("; ");
        keys.push_back(rest.substr(0, end));
        // Adding 2 steps over "; ". At npos the rest is emptied to end the loop, because npos + 2
        // wraps around to 1 and would restart the scan one character in.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    return keys;
}

} // namespace korva
