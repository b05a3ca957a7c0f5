# Every dependency is a Debian package; scripts/deps installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

if(LUMO_BUILD_TESTS OR LUMO_TSAN)
    find_package(GTest REQUIRED)
endif()
if(LUMO_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()

# Adds a GoogleTest executable registered with CTest.
#   lumo_add_test(NAME name SOURCES ... LIBS ...)
function(lumo_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main
                                            GTest::gmock Threads::Threads)
    include(GoogleTest)
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES ENVIRONMENT "LC_ALL=C")
endfunction()
