# Precompiled headers: each program and library of the tree parses the
# standard, GoogleTest, Qt and JSON/CLI11 headers it uses once instead of in
# every source file. Which headers a target gets follows from what it links, so
# a target or file added later is covered without a line of its own.
#
# korva_precompile_headers_below(dir) applies this to every target defined in
# dir and its subdirectories; call it once, after all of them were added.
# Configure with -DKORVA_PRECOMPILE_HEADERS=OFF to check that every file
# still includes what it uses.

option(KORVA_PRECOMPILE_HEADERS "Precompile the common headers of each target" ON)

# Targets with fewer sources than this parse their headers more cheaply than
# they would build a precompiled header.
set(korva_pch_min_sources 3)

set(korva_pch_std
    <algorithm> <array> <cmath> <cstddef> <cstdint> <cstring> <functional> <map> <memory>
    <optional> <set> <stdexcept> <string> <string_view> <utility> <vector>)
set(korva_pch_gtest <gtest/gtest.h>)
set(korva_pch_qt_core <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QObject> <QString>
    <QStringList> <QTemporaryDir>)
set(korva_pch_qt_gui <QColor> <QFont> <QFontMetricsF> <QImage> <QPainter> <QPainterPath> <QPen>
    <QPolygonF> <QTextDocument>)
set(korva_pch_qt_widgets <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog>
    <QDialogButtonBox> <QFormLayout> <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget>
    <QMainWindow> <QMdiArea> <QMdiSubWindow> <QMenu> <QMenuBar> <QPushButton> <QStatusBar>
    <QTabWidget> <QToolBar> <QVBoxLayout> <QWidget>)
set(korva_pch_json <nlohmann/json.hpp>)
set(korva_pch_cli11 <CLI/CLI.hpp>)

# The targets whose usage requirements (include folders, definitions) reach
# the sources of target: what it links, and what those pass on publicly.
function(korva_usage_closure target out)
    get_target_property(queue ${target} LINK_LIBRARIES)
    set(seen)
    while(queue)
        list(POP_FRONT queue dep)
        # $<LINK_ONLY:...> and other expressions pass nothing to the sources.
        if(dep MATCHES "\\$<" OR dep IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${dep})
        # Packages found in a subfolder are only names here; the project's own
        # libraries tell what they pass on.
        if(TARGET ${dep})
            get_target_property(more ${dep} INTERFACE_LINK_LIBRARIES)
            if(more)
                list(APPEND queue ${more})
            endif()
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(korva_precompile_headers target)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS korva_pch_min_sources)
        return()
    endif()
    korva_usage_closure(${target} deps)
    set(headers ${korva_pch_std})
    if(GTest::gtest IN_LIST deps OR GTest::GTest IN_LIST deps)
        list(APPEND headers ${korva_pch_gtest})
    endif()
    # Qt's widgets build on its Gui module, and that on its Core.
    if(Qt6::Widgets IN_LIST deps)
        list(APPEND headers ${korva_pch_qt_core} ${korva_pch_qt_gui} ${korva_pch_qt_widgets})
    elseif(Qt6::Gui IN_LIST deps)
        list(APPEND headers ${korva_pch_qt_core} ${korva_pch_qt_gui})
    elseif(Qt6::Core IN_LIST deps)
        list(APPEND headers ${korva_pch_qt_core})
    endif()
    if(nlohmann_json::nlohmann_json IN_LIST deps)
        list(APPEND headers ${korva_pch_json})
    endif()
    if(CLI11::CLI11 IN_LIST deps)
        list(APPEND headers ${korva_pch_cli11})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

function(korva_precompile_headers_below dir)
    if(NOT KORVA_PRECOMPILE_HEADERS)
        return()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        korva_precompile_headers(${target})
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        korva_precompile_headers_below(${subdir})
    endforeach()
endfunction()
