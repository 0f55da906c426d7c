# The Octave module built by a multi-configuration generator must land
# beside the help file, in the one folder users add to the path, and not
# in a folder of its configuration.
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -P module_folder.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../run_checked.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
    -DZENTROVA_BUILD_TESTS=OFF -DZENTROVA_BUILD_MATLAB=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR} --config Release --target zentrova_octave)
foreach(file Zentrova.m Zentrova.mex)
  if(NOT EXISTS ${WORK_DIR}/toolbox/${file})
    file(GLOB_RECURSE built ${WORK_DIR}/toolbox/*)
    message(FATAL_ERROR "${file} is not in toolbox/; there is: ${built}")
  endif()
endforeach()
message(STATUS "${GENERATOR}: Zentrova.mex and Zentrova.m are both in toolbox/")
