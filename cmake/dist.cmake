# Writes the release files: the Octave package zentrova-<version>.tar.gz
# and the MATLAB toolbox zentrova-<version>-toolbox.zip.
# cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DWORK_DIR=... -DVERSION=... -P dist.cmake
#
# The version comes from the project; the release date from the newest
# heading of NEWS.md, which must name the same version, as CITATION.cff must.
cmake_minimum_required(VERSION 3.18)
foreach(var SOURCE_DIR OUTPUT_DIR WORK_DIR VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "dist.cmake: ${var} is not set")
  endif()
endforeach()

# --- Release metadata, checked against the project's version -------------
file(STRINGS ${SOURCE_DIR}/NEWS.md news_headings REGEX "^## ")
list(GET news_headings 0 newest)
if(NOT newest MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
  message(FATAL_ERROR "NEWS.md: the newest heading should read '## <version> (<yyyy-mm-dd>)', not '${newest}'")
endif()
set(news_version ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_2})
set(month ${CMAKE_MATCH_3})
set(day ${CMAKE_MATCH_4})
set(ZENTROVA_VERSION ${VERSION})
set(ZENTROVA_DATE ${year}-${month}-${day})
if(NOT news_version STREQUAL VERSION)
  message(FATAL_ERROR "NEWS.md's newest release is ${news_version}, the project's version is ${VERSION}")
endif()
file(STRINGS ${SOURCE_DIR}/CITATION.cff cff_version REGEX "^version: ")
file(STRINGS ${SOURCE_DIR}/CITATION.cff cff_date REGEX "^date-released: ")
if(NOT cff_version STREQUAL "version: ${VERSION}"
   OR NOT cff_date STREQUAL "date-released: ${ZENTROVA_DATE}")
  message(FATAL_ERROR "CITATION.cff should name version ${VERSION} and date ${ZENTROVA_DATE}")
endif()
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${month} - 1")
list(GET month_names ${month_index} month_name)
set(ZENTROVA_MATLAB_DATE ${day}-${month_name}-${year})

# --- What both ship -------------------------------------------------------
file(GLOB core_sources ${SOURCE_DIR}/search/*.hpp ${SOURCE_DIR}/search/*.cpp)
set(gateway_sources ${SOURCE_DIR}/gateway/mex_gateway.cpp ${SOURCE_DIR}/gateway/best_gateway.cpp
                    ${SOURCE_DIR}/gateway/host_arrays.hpp)
set(m_files ${SOURCE_DIR}/toolbox/Zentrova.m ${SOURCE_DIR}/toolbox/zentrova_best.m
            ${SOURCE_DIR}/toolbox/build_zentrova.m ${SOURCE_DIR}/toolbox/examples/zentrova_demo.m)
set(private_m_files ${SOURCE_DIR}/toolbox/private/mex_compiler_flags.m)

function(copy_sources destination)
  file(COPY ${core_sources} DESTINATION ${destination}/search)
  file(COPY ${gateway_sources} DESTINATION ${destination}/gateway)
endfunction()

function(copy_m_files destination)
  file(COPY ${m_files} DESTINATION ${destination})
  file(COPY ${private_m_files} DESTINATION ${destination}/private)
  file(COPY ${SOURCE_DIR}/LICENSE ${SOURCE_DIR}/CITATION.cff DESTINATION ${destination})
endfunction()

# Archives carry the release date as every file's time, so that the same
# sources give the same archive.
function(archive name folder)
  file(REMOVE ${OUTPUT_DIR}/${name})
  if(name MATCHES "\\.zip$")
    set(how cf ${OUTPUT_DIR}/${name} --format=zip)
  else()
    set(how czf ${OUTPUT_DIR}/${name})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar ${how} --mtime=${ZENTROVA_DATE} ${folder}
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dist.cmake: could not write ${name}")
  endif()
  message(STATUS "Wrote ${name}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR} ${OUTPUT_DIR})

# --- Octave package: the layout pkg install expects -----------------------
set(package ${WORK_DIR}/zentrova-${VERSION})
configure_file(${SOURCE_DIR}/packaging/octave/DESCRIPTION.in ${package}/DESCRIPTION @ONLY)
configure_file(${SOURCE_DIR}/packaging/octave/INDEX ${package}/INDEX COPYONLY)
configure_file(${SOURCE_DIR}/packaging/octave/post_install.m ${package}/post_install.m COPYONLY)
configure_file(${SOURCE_DIR}/LICENSE ${package}/COPYING COPYONLY)
configure_file(${SOURCE_DIR}/NEWS.md ${package}/NEWS COPYONLY)
copy_m_files(${package}/inst)
copy_sources(${package}/src)
configure_file(${SOURCE_DIR}/packaging/octave/Makefile ${package}/src/Makefile COPYONLY)
archive(zentrova-${VERSION}.tar.gz zentrova-${VERSION})

# --- MATLAB toolbox: one folder to put on the path ------------------------
set(toolbox ${WORK_DIR}/zentrova)
configure_file(${SOURCE_DIR}/packaging/matlab/Contents.m.in ${toolbox}/Contents.m @ONLY)
configure_file(${SOURCE_DIR}/NEWS.md ${toolbox}/NEWS.md COPYONLY)
copy_m_files(${toolbox})
copy_sources(${toolbox}/src)
archive(zentrova-${VERSION}-toolbox.zip zentrova)
