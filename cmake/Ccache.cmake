# ccache keyed on paths relative to the repository, so a fresh clone in another folder hits the cache.
# A launcher given explicitly (-DCMAKE_CXX_COMPILER_LAUNCHER=..., or the environment variable of that
# name on the first configure) is kept as given; an empty one builds without ccache.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
endif()
