# Writes the release files: the Octave package zentrova-<version>.tar.gz
# and the MATLAB toolbox zentrova-<version>-toolbox.zip.
# cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DWORK_DIR=... -DVERSION=... -P dist.cmake
#
# The version comes from the project (X.Y.Z, or X.Y.Z-dev between
# releases), checked against NEWS.md and CITATION.cff below.
cmake_minimum_required(VERSION 3.18)
foreach(var SOURCE_DIR OUTPUT_DIR WORK_DIR VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "dist.cmake: ${var} is not set")
  endif()
endforeach()

# --- Release metadata, checked against the project's version -------------
# A release X.Y.Z: the newest heading of NEWS.md reads "## X.Y.Z (date)",
# with no "Unreleased" section above it, and CITATION.cff names X.Y.Z and
# that date. A pre-release X.Y.Z-dev (main between releases): NEWS.md opens
# with its "Unreleased" section, its newest release is older than X.Y.Z,
# and CITATION.cff names X.Y.Z-dev with no release date; the package's
# date is that of the commit it is built from.
if(NOT VERSION MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+)(-dev)?$")
  message(FATAL_ERROR "dist.cmake: version ${VERSION} is neither X.Y.Z nor X.Y.Z-dev")
endif()
set(release_version ${CMAKE_MATCH_1})
if(CMAKE_MATCH_2)
  set(prerelease TRUE)
else()
  set(prerelease FALSE)
endif()
file(STRINGS ${SOURCE_DIR}/NEWS.md news_headings REGEX "^##+ ")
list(GET news_headings 0 first_heading)
list(FILTER news_headings INCLUDE REGEX "^## [0-9]")
list(GET news_headings 0 newest)
if(NOT newest MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
  message(FATAL_ERROR "NEWS.md: the newest release heading should read '## <version> (<yyyy-mm-dd>)', not '${newest}'")
endif()
set(news_version ${CMAKE_MATCH_1})
set(news_date ${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4})
set(unreleased_first FALSE)
if(first_heading MATCHES "^##+ Unreleased$")
  set(unreleased_first TRUE)
endif()
file(STRINGS ${SOURCE_DIR}/CITATION.cff cff_version REGEX "^version: ")
file(STRINGS ${SOURCE_DIR}/CITATION.cff cff_date REGEX "^date-released: ")
if(prerelease)
  if(NOT unreleased_first)
    message(FATAL_ERROR "NEWS.md should open with its 'Unreleased' section for the pre-release ${VERSION}")
  endif()
  if(NOT news_version VERSION_LESS release_version)
    message(FATAL_ERROR "NEWS.md's newest release is ${news_version}, not older than the pre-release ${VERSION}")
  endif()
  if(NOT cff_version STREQUAL "version: ${VERSION}" OR cff_date)
    message(FATAL_ERROR "CITATION.cff should name version ${VERSION} and no release date")
  endif()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 --format=%cs
                    OUTPUT_VARIABLE ZENTROVA_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_status ERROR_QUIET)
  endif()
  if(NOT GIT_FOUND OR NOT git_status EQUAL 0 OR NOT ZENTROVA_DATE MATCHES "^[0-9-]+$")
    string(TIMESTAMP ZENTROVA_DATE "%Y-%m-%d" UTC)
  endif()
else()
  if(unreleased_first)
    message(FATAL_ERROR "NEWS.md has an 'Unreleased' section above release ${VERSION}: "
                        "give it the release's heading, or build a pre-release")
  endif()
  if(NOT news_version STREQUAL VERSION)
    message(FATAL_ERROR "NEWS.md's newest release is ${news_version}, the project's version is ${VERSION}")
  endif()
  set(ZENTROVA_DATE ${news_date})
  if(NOT cff_version STREQUAL "version: ${VERSION}"
     OR NOT cff_date STREQUAL "date-released: ${ZENTROVA_DATE}")
    message(FATAL_ERROR "CITATION.cff should name version ${VERSION} and date ${ZENTROVA_DATE}")
  endif()
endif()
set(ZENTROVA_VERSION ${VERSION})
string(REPLACE "-" ";" date_parts ${ZENTROVA_DATE})
list(GET date_parts 0 year)
list(GET date_parts 1 month)
list(GET date_parts 2 day)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${month} - 1")
list(GET month_names ${month_index} month_name)
set(ZENTROVA_MATLAB_DATE ${day}-${month_name}-${year})

# --- What both ship -------------------------------------------------------
file(GLOB core_sources ${SOURCE_DIR}/search/*.hpp ${SOURCE_DIR}/search/*.cpp)
set(gateway_sources ${SOURCE_DIR}/gateway/mex_gateway.cpp ${SOURCE_DIR}/gateway/best_gateway.cpp
                    ${SOURCE_DIR}/gateway/host_arrays.hpp ${SOURCE_DIR}/gateway/host_errors.hpp)
set(m_files ${SOURCE_DIR}/toolbox/Zentrova.m ${SOURCE_DIR}/toolbox/zentrova_best.m
            ${SOURCE_DIR}/toolbox/build_zentrova.m ${SOURCE_DIR}/toolbox/examples/zentrova_demo.m)
set(private_m_files ${SOURCE_DIR}/toolbox/private/mex_arguments.m)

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
configure_file(${SOURCE_DIR}/packaging/octave/PKG_ADD ${package}/inst/PKG_ADD COPYONLY)
configure_file(${SOURCE_DIR}/packaging/octave/PKG_DEL ${package}/inst/PKG_DEL COPYONLY)
configure_file(${SOURCE_DIR}/packaging/Contents.m.in ${package}/inst/zentrova/Contents.m @ONLY)
configure_file(${SOURCE_DIR}/LICENSE ${package}/COPYING COPYONLY)
configure_file(${SOURCE_DIR}/NEWS.md ${package}/NEWS COPYONLY)
copy_m_files(${package}/inst)
copy_sources(${package}/src)
configure_file(${SOURCE_DIR}/packaging/octave/Makefile ${package}/src/Makefile COPYONLY)
archive(zentrova-${VERSION}.tar.gz zentrova-${VERSION})

# --- MATLAB toolbox: one folder to put on the path ------------------------
set(toolbox ${WORK_DIR}/zentrova)
configure_file(${SOURCE_DIR}/packaging/Contents.m.in ${toolbox}/Contents.m @ONLY)
configure_file(${SOURCE_DIR}/NEWS.md ${toolbox}/NEWS.md COPYONLY)
copy_m_files(${toolbox})
copy_sources(${toolbox}/src)
archive(zentrova-${VERSION}-toolbox.zip zentrova)
