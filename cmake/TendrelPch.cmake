# Precompiled Qt headers. Parsing Qt's headers is a large part of compiling
# each unit, so the common ones are compiled twice per build, once for the
# layers below the windows and once for the windows, and every target reuses
# one of the two. A layer without widgets never sees a widget header this way.
#
# GCC uses a precompiled header only when the macros it depends on are defined
# as they were when it was made; the Qt module macros (QT_GUI_LIB, ...) are
# such macros, so each set is made by a target that links exactly the modules
# all its users link. CMake adds -Winvalid-pch: with warnings as errors, a
# header that a target cannot use stops the build instead of slowing it.
#
# tendrel_precompile_qt_headers(<dir>) gives every library and program defined
# in <dir> and its subdirectories its set; the top-level CMakeLists calls it
# once at its end.

option(TENDREL_PCH "Precompile the common Qt headers" ON)

set(_tendrel_pch_core
    <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
    <QLocale> <QObject> <QPointer> <QRegularExpression> <QScopeGuard> <QSet> <QString> <QStringList>
    <QTimer> <QVariant>)
set(_tendrel_pch_widgets ${_tendrel_pch_core}
    <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QColor> <QComboBox> <QDialog> <QFont>
    <QHeaderView> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QScrollArea>
    <QStyle> <QTableView> <QToolButton> <QVBoxLayout> <QWidget>)

function(_tendrel_pch_donor name qt_module)
    set(source "${CMAKE_BINARY_DIR}/pch/${name}.cpp")
    if(NOT EXISTS "${source}")
        file(WRITE "${source}" "// Only here to make the precompiled headers.\n")
    endif()
    add_library(${name} OBJECT "${source}")
    target_link_libraries(${name} PRIVATE ${qt_module})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

if(TENDREL_PCH)
    _tendrel_pch_donor(tendrel_pch_core Qt6::Core ${_tendrel_pch_core})
    _tendrel_pch_donor(tendrel_pch_widgets Qt6::Widgets ${_tendrel_pch_widgets})
endif()

# AUTOMOC compiles one file per target that collects the moc output of its
# headers. Most targets have none (their classes include their own .moc), and
# loading the precompiled headers costs far more than compiling that file,
# which holds everything its moc output needs.
function(_tendrel_moc_collection_without_pch target)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
        return()
    endif()
    get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogen_dir)
        get_target_property(binary_dir ${target} BINARY_DIR)
        set(autogen_dir "${binary_dir}/${target}_autogen")
    endif()
    set_source_files_properties("${autogen_dir}/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(tendrel_precompile_qt_headers dir)
    if(NOT TENDREL_PCH)
        return()
    endif()
    tendrel_targets_below("${dir}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        set(seen "")
        _tendrel_reaches_widgets(${target} seen widgets)
        set(seen "")
        _tendrel_reaches_target(${target} Qt6::Core seen core)
        if(widgets)
            target_precompile_headers(${target} REUSE_FROM tendrel_pch_widgets)
        elseif(core)
            target_precompile_headers(${target} REUSE_FROM tendrel_pch_core)
        endif()
        _tendrel_moc_collection_without_pch(${target})
    endforeach()
endfunction()
