# A set of headers that is compiled once and shared by every target that names it.
function(add_precompiled name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINKS")
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Carries the precompiled header.\n")
    add_library(${name} OBJECT ${source})
    target_link_libraries(${name} PRIVATE ${arg_LINKS})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

function(use_precompiled target name)
    if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${name})
    endif()
endfunction()

set(core_headers
    <algorithm> <chrono> <functional> <memory> <optional> <ranges> <variant>
    <QDateTime> <QDir> <QFileInfo> <QHash> <QJsonArray> <QJsonObject> <QObject> <QSet> <QTimer> <QUuid>)
set(widget_headers
    ${core_headers} <QAbstractButton> <QApplication> <QBoxLayout> <QLabel> <QPainter> <QPainterPath> <QPointer> <QWidget>
    <QCoroTask>)
add_precompiled(core_precompiled HEADERS ${core_headers} LINKS Qt6::Core)
add_precompiled(widget_precompiled HEADERS ${widget_headers} LINKS Qt6::Widgets QCoro6::Core)

# One folder of src/ as one library: "ui/common" becomes ui_common.
function(add_room folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
    string(REPLACE "/" "_" name ${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    # moc runs only when a file that it knows has changed. This one changes whenever the room gains a file.
    set(listing ${CMAKE_CURRENT_BINARY_DIR}/${name}_files.cpp)
    file(CONFIGURE OUTPUT ${listing} CONTENT "// ${sources}\n")
    add_library(${name} STATIC ${sources} ${listing})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
    if(folder MATCHES "^(ui/|app$)")
        use_precompiled(${name} widget_precompiled)
    else()
        use_precompiled(${name} core_precompiled)
    endif()
endfunction()
