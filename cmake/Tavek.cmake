# Shared build helpers.

# tavek_library(<target> [DEPS <libs>...]): a static library of every source file in the calling folder.
# A folder whose units have not arrived yet defines an interface library, so that dependents still link.
function(tavek_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources)
        add_library(${target} STATIC ${sources} ${headers})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
    tavek_header_check(${target} ${headers})
endfunction()

# tavek_header_check(<target> <headers>...): every header compiles on its own, with nothing but the library's own
# dependencies in front of it. One generated source per header, built with the normal build.
function(tavek_header_check target)
    set(checks "")
    foreach(header IN LISTS ARGN)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${header})
        string(MAKE_C_IDENTIFIER "${rel}" name)
        set(check ${CMAKE_CURRENT_BINARY_DIR}/header_check/${name}.cpp)
        file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${rel}\"\n")
        list(APPEND checks ${check})
    endforeach()
    if(checks)
        add_library(${target}_header_check OBJECT ${checks})
        set_target_properties(${target}_header_check PROPERTIES AUTOMOC OFF)
        target_link_libraries(${target}_header_check PRIVATE ${target})
    endif()
endfunction()

# tavek_tests(LIBS <libs>...): one test program per *_test.cpp / *_guitest.cpp in the calling folder.
# A *_guitest.cpp runs under a QApplication on the offscreen platform, the others under a QCoreApplication.
# Every test needs the PostgreSQL cluster fixture; a test that does not use it pays nothing for it.
function(tavek_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" prefix "${rel}")
    file(GLOB plain CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    file(GLOB gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_guitest.cpp)
    foreach(source IN LISTS plain gui)
        get_filename_component(name ${source} NAME_WE)
        set(target ${prefix}_${name})
        add_executable(${target} ${source})
        if(source IN_LIST gui)
            target_link_libraries(${target} PRIVATE tavek_gui_test_main)
        else()
            target_link_libraries(${target} PRIVATE tavek_test_main)
        endif()
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} tavek_test_support)
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES
            FIXTURES_REQUIRED pg_cluster
            ENVIRONMENT "TAVEK_TEST_PG=${TAVEK_TEST_PG};QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin;LANG=C.UTF-8;LC_ALL=C.UTF-8;TAVEK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
            TIMEOUT 300)
    endforeach()
endfunction()

# Installed layout (cmake --install build --prefix DIR):
#   bin/                  the programs
#   lib/tavek/            the shared libraries that programs and plug-ins link
#   lib/tavek/plugins/    the plug-ins; the loader takes a name "plugins\X.dll" below the program's folder as
#                         <program folder>/../lib/tavek/plugins/libX.so and loads plug-ins from this folder only
#   share/tavek/icons/    the icon libraries, one folder each (share/icons/README.md)
# Programs and libraries find the libraries of lib/tavek relative to themselves, so the tree can move as a whole.
set(TAVEK_INSTALL_BINDIR bin)
set(TAVEK_INSTALL_LIBDIR lib/tavek)
set(TAVEK_INSTALL_PLUGINDIR lib/tavek/plugins)
set(TAVEK_INSTALL_ICONDIR share/tavek/icons)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib/tavek")

# tavek_install_programs(<targets>...): installs programs into bin/.
function(tavek_install_programs)
    install(TARGETS ${ARGN} RUNTIME DESTINATION ${TAVEK_INSTALL_BINDIR})
endfunction()

# tavek_module(<target> EXPORTS <names>... SOURCES <files>... [LIBS <libs>...]): a library that hosts load with
# dlopen. It exports exactly EXPORTS (extern "C", through a linker version script); the names are also taken from
# the static libraries in LIBS when they are defined there.
function(tavek_module target)
    cmake_parse_arguments(ARG "" "" "EXPORTS;SOURCES;LIBS" ${ARGN})
    set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    list(JOIN ARG_EXPORTS "; " names)
    file(CONFIGURE OUTPUT ${map} CONTENT "{\n  global: ${names};\n  local: *;\n};\n")
    add_library(${target} MODULE ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
    foreach(name IN LISTS ARG_EXPORTS)
        target_link_options(${target} PRIVATE -Wl,--undefined=${name})
    endforeach()
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${map})
endfunction()
