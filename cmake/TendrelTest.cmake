# Under TENDREL_SANITIZE every test process (and what it starts) stops at the
# first report; leaks and reports inside system libraries are suppressed by
# library in tests/sanitizers/lsan.supp and asan.supp, each with its reason.
# The checks make the window tests several times slower, so they get a longer
# time limit. The runtime's
# watch over the thread storage of loaded libraries is off: with this glibc it
# can misread that storage's bounds, and the leak check then crashes at exit
# (a test passed whole, a run failed by the heap's layout alone).
set(TENDREL_SANITIZER_ENV "")
set(TENDREL_TEST_TIMEOUT 300)
if(TENDREL_SANITIZE)
    set(TENDREL_TEST_TIMEOUT 1200)
    set(TENDREL_SANITIZER_ENV
        "ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1:intercept_tls_get_addr=0:suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/asan.supp"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0")
endif()

# tendrel_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [ON_DISPLAY] [OWN_MOUNTS]
#                  [FIXTURES <fixtures...>] [ENVIRONMENT <VAR=value...>])
# tendrel_add_test(NAME <name> COMMAND <target> <args...> ...)
# Builds one QtTest executable (or runs a program built elsewhere, with
# COMMAND) and registers it with CTest under fixed
# platform, locale, time zone and a home folder of its own, so tests never
# touch the user's settings or data and can run in parallel. FIXTURES names
# CTest fixtures the test needs (set up before it, cleaned up after).
# ON_DISPLAY runs the test on an X display of its own with a window manager
# (tests/support/on-display) instead of the offscreen platform, for what only
# a real window system shows. OWN_MOUNTS runs it in a mount namespace of its
# own (tests/support/in-own-mounts), where it may mount the small file systems
# of tests/support/SmallDisk.h, for what only a real full disk shows.
function(tendrel_add_test)
    cmake_parse_arguments(T "ON_DISPLAY;OWN_MOUNTS" "NAME" "SOURCES;LIBS;FIXTURES;ENVIRONMENT;COMMAND" ${ARGN})
    if(T_COMMAND)
        add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
        list(GET T_COMMAND 0 program)
        if(TARGET ${program})
            tendrel_test_needs(${program})
        endif()
    else()
        add_executable(${T_NAME} ${T_SOURCES})
        target_link_libraries(${T_NAME} PRIVATE tendrel_test_support ${T_LIBS} Qt6::Test)
        if(T_ON_DISPLAY)
            add_test(NAME ${T_NAME} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/on-display $<TARGET_FILE:${T_NAME}>)
        elseif(T_OWN_MOUNTS)
            add_test(NAME ${T_NAME} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/in-own-mounts $<TARGET_FILE:${T_NAME}>)
        else()
            add_test(NAME ${T_NAME} COMMAND ${T_NAME})
        endif()
        tendrel_test_needs(${T_NAME})
    endif()
    set(home "${CMAKE_BINARY_DIR}/testhome/${T_NAME}")
    file(MAKE_DIRECTORY "${home}/runtime")
    file(CHMOD "${home}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(environment QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8 LC_ALL= LANGUAGE= TZ=America/Chicago
        HOME=${home} XDG_RUNTIME_DIR=${home}/runtime ${TENDREL_SANITIZER_ENV} ${T_ENVIRONMENT})
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${TENDREL_TEST_TIMEOUT} ENVIRONMENT "${environment}")
    if(T_FIXTURES)
        set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
    endif()
endfunction()

# tendrel_test_needs(<target>...): the tests run these programs. The target
# tendrel_tests (made by tendrel_add_tests_target at the end of the top-level
# CMakeLists) builds them and what they depend on, and nothing else: the
# sanitizer run builds only that.
function(tendrel_test_needs)
    set_property(GLOBAL APPEND PROPERTY TENDREL_TEST_PROGRAMS ${ARGN})
endfunction()

function(tendrel_add_tests_target)
    get_property(programs GLOBAL PROPERTY TENDREL_TEST_PROGRAMS)
    add_custom_target(tendrel_tests)
    add_dependencies(tendrel_tests ${programs})
endfunction()

# tendrel_share_test_objects(<dir>): Qt's test library compiles the build folder
# of every target that links it into that target's objects, for QFINDTESTDATA.
# CTest runs a test in its build folder, so "." names it as well; the objects
# are then the same in every clone of the tree and the compiler cache shares them.
function(tendrel_share_test_objects dir)
    tendrel_targets_below("${dir}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        set(seen "")
        _tendrel_reaches_target(${target} Qt6::Test seen test)
        if(test)
            set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ".")
        endif()
    endforeach()
endfunction()
