# tendrel_add_test(NAME <name> SOURCES <files...> LIBS <targets...>
#                  [FIXTURES <fixtures...>] [ENVIRONMENT <VAR=value...>])
# tendrel_add_test(NAME <name> COMMAND <target> <args...> ...)
# Builds one QtTest executable (or runs a program built elsewhere, with
# COMMAND) and registers it with CTest under fixed
# platform, locale, time zone and a home folder of its own, so tests never
# touch the user's settings or data and can run in parallel. FIXTURES names
# CTest fixtures the test needs (set up before it, cleaned up after).
function(tendrel_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;FIXTURES;ENVIRONMENT;COMMAND" ${ARGN})
    if(T_COMMAND)
        add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
    else()
        add_executable(${T_NAME} ${T_SOURCES})
        target_link_libraries(${T_NAME} PRIVATE tendrel_test_support ${T_LIBS} Qt6::Test)
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    set(home "${CMAKE_BINARY_DIR}/testhome/${T_NAME}")
    file(MAKE_DIRECTORY "${home}/runtime")
    file(CHMOD "${home}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=en_US.UTF-8;LC_ALL=;LANGUAGE=;TZ=America/Chicago;HOME=${home};XDG_RUNTIME_DIR=${home}/runtime;${T_ENVIRONMENT}")
    if(T_FIXTURES)
        set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
    endif()
endfunction()
