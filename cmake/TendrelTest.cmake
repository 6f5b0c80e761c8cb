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
        set(launcher "")
        if(T_ON_DISPLAY)
            set(launcher ${CMAKE_SOURCE_DIR}/tests/support/on-display)
        elseif(T_OWN_MOUNTS)
            set(launcher ${CMAKE_SOURCE_DIR}/tests/support/in-own-mounts)
        endif()
        # A second run of the program (tendrel_add_region_test) needs what it runs under.
        set_property(GLOBAL PROPERTY TENDREL_LAUNCHER_${T_NAME} "${launcher}")
        add_test(NAME ${T_NAME} COMMAND ${launcher} $<TARGET_FILE:${T_NAME}>)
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

# tendrel_add_region_test(<test> [REGION <locale>] [ZONE <time zone>]): runs a
# test registered above in this folder once more, as on a nurse's computer
# elsewhere: by default a day-first region (en_GB) in a time zone a day
# ahead of the tests' own (Asia/Tokyo). The run is named <test>_<locale>,
# takes the test's fixtures, locks and environment, and has a home folder of its own.
# The tests it runs expect texts that do not depend on the region.
function(tendrel_add_region_test test)
    cmake_parse_arguments(T "" "REGION;ZONE" "" ${ARGN})
    if(NOT T_REGION)
        set(T_REGION en_GB)
    endif()
    if(NOT T_ZONE)
        set(T_ZONE Asia/Tokyo)
    endif()
    set(name ${test}_${T_REGION})
    get_test_property(${test} ENVIRONMENT environment)
    get_test_property(${test} FIXTURES_REQUIRED fixtures)
    get_test_property(${test} RESOURCE_LOCK locks)
    get_property(launcher GLOBAL PROPERTY TENDREL_LAUNCHER_${test})
    tendrel_add_test(NAME ${name} COMMAND ${launcher} $<TARGET_FILE:${test}>)
    set(home "${CMAKE_BINARY_DIR}/testhome/${name}")
    # Later entries win: the region, the zone and the home replace the test's own.
    list(APPEND environment LANG=${T_REGION}.UTF-8 LC_ALL= TZ=${T_ZONE} HOME=${home} XDG_RUNTIME_DIR=${home}/runtime)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    if(fixtures)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
    endif()
    if(locks)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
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
