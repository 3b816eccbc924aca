# One call per library, per feature folder and per test executable keeps the folder CMakeLists short
# and alike.
#
# Every library and test executable builds as a unity build: fewer, larger translation units cost far
# less on two cores. Names at file scope (anonymous namespaces, statics) must therefore be unique
# within a library: prefix them with the unit's name when two files would share one.
# -DVELMORA_UNITY_BUILD=OFF builds file by file (to find such a clash, or to compare build times).
option(VELMORA_UNITY_BUILD "Build libraries and tests as unity builds" ON)

# velmora_library(name SOURCES ... [DEPS ...] [PUBLIC_DEPS ...]): a static library whose headers are
# found from the repo root. DEPS are private; PUBLIC_DEPS only where a public header exposes the other
# library's types.
function(velmora_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} PUBLIC ${ARG_PUBLIC_DEPS})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${VELMORA_UNITY_BUILD})
endfunction()

# velmora_feature(name [FACE header] SOURCES ... [OPENS folder ...] [DEPS ...]): a feature folder of the
# back office. It links kit, core and platform, and the folders named in OPENS: the only feature folders
# whose face it may include, because one of its windows opens theirs. The face is <folder>/<Folder>.h,
# or the header named by FACE where a window's unit already has that name. scripts/check-layers reads
# the OPENS and FACE arguments from this call.
function(velmora_feature name)
    cmake_parse_arguments(ARG "" "FACE" "SOURCES;OPENS;DEPS" ${ARGN})
    velmora_library(${name}
        SOURCES ${ARG_SOURCES}
        DEPS ${ARG_OPENS} ${ARG_DEPS} Qt6::Widgets
        PUBLIC_DEPS kit core platform)
endfunction()

# velmora_test(name SOURCES ... DEPS ... [LABELS ...] [DB] [SHARDS n]): one test executable. DB links the
# database part of the test kit (fixture with a fresh database); without it only the Qt-only part is
# linked. SHARDS splits its tests into n CTest tests (name-1 ... name-n, each a process running every
# n-th test, see tests/support/TestMain.cpp), so a long executable does not hold the suite's wall time.
function(velmora_test name)
    cmake_parse_arguments(ARG "DB" "SHARDS" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_DB)
        target_link_libraries(${name} PRIVATE testsupport_db)
    endif()
    target_link_libraries(${name} PRIVATE testsupport ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${VELMORA_UNITY_BUILD})
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        set(tests ${name})
        add_test(NAME ${name} COMMAND ${name})
    else()
        set(tests)
        foreach(shard RANGE 1 ${ARG_SHARDS})
            add_test(NAME ${name}-${shard} COMMAND ${name} --shard=${shard}/${ARG_SHARDS})
            list(APPEND tests ${name}-${shard})
        endforeach()
    endif()
    set_tests_properties(${tests} PROPERTIES TIMEOUT 600)
    if(ARG_LABELS)
        set_tests_properties(${tests} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# velmora_feature_test(name [SOURCES ...] [DEPS ...] [SHARDS n]): the tests of one feature folder, in
# tests/<name>/, as <name>_tests, in two shards unless said. They run on a database (label db).
function(velmora_feature_test name)
    cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 2)
    endif()
    velmora_test(${name}_tests DB
        SOURCES ${ARG_SOURCES}
        DEPS ${name} ${ARG_DEPS} kit core platform Qt6::Widgets Qt6::Test
        LABELS db
        SHARDS ${ARG_SHARDS})
endfunction()
