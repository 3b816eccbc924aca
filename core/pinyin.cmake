# Pinyin short codes: the initials table is generated at build time from the Unicode Han database
# (Debian package unicode-data). Included by core/CMakeLists.txt; the core library adds
# ${CORE_PINYIN_SOURCES} to its sources.

set(VELMORA_UNIHAN_READINGS "/usr/share/unicode/Unihan_Readings.txt.bz2"
    CACHE FILEPATH "Unihan_Readings.txt.bz2 of the Unicode Han database (package unicode-data)")
if(NOT EXISTS "${VELMORA_UNIHAN_READINGS}")
    message(FATAL_ERROR "${VELMORA_UNIHAN_READINGS} is missing: install the package unicode-data "
                        "(scripts/setup-deps) or set VELMORA_UNIHAN_READINGS")
endif()
find_program(BZIP2_EXECUTABLE bzip2 REQUIRED)

# Runs on the build machine, so it uses nothing but the standard library.
add_executable(GenPinyin ${CMAKE_CURRENT_LIST_DIR}/tools/GenPinyin.cpp)
set_target_properties(GenPinyin PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

set(_pinyin_readings "${CMAKE_CURRENT_BINARY_DIR}/Unihan_Readings.txt")
set(_pinyin_table "${CMAKE_CURRENT_BINARY_DIR}/PinyinTable.cpp")

add_custom_command(
    OUTPUT ${_pinyin_readings}
    COMMAND ${BZIP2_EXECUTABLE} -dc ${VELMORA_UNIHAN_READINGS} > ${_pinyin_readings}
    DEPENDS ${VELMORA_UNIHAN_READINGS}
    COMMENT "Unpacking Unihan_Readings.txt"
    VERBATIM)

add_custom_command(
    OUTPUT ${_pinyin_table}
    COMMAND GenPinyin ${_pinyin_readings} ${_pinyin_table}
    DEPENDS GenPinyin ${_pinyin_readings}
    COMMENT "Generating the pinyin initials table"
    VERBATIM)

list(APPEND CORE_PINYIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/database/PYComm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/database/PYComm.h
    ${_pinyin_table})
