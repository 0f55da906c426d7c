# Builds the stand-in harnesses with another compiler and runs them, so
# that the gateway's MATLAB path is compiled by both g++ and clang++.
# cmake -DCOMPILER=clang++ -DSOURCE_DIR=... -DWORK_DIR=... -P other_compiler.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../run_checked.cmake)
find_program(compiler_path ${COMPILER} REQUIRED)
set(harnesses zentrova_matlab_gateway_tests zentrova_matlab_gateway_tests_r2017b
              zentrova_matlab_gateway_tests_no_interrupts)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}
    -DCMAKE_CXX_COMPILER=${compiler_path} -DCMAKE_BUILD_TYPE=Release
    -DZENTROVA_BUILD_OCTAVE=OFF -DZENTROVA_BUILD_MATLAB=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR} --target ${harnesses})
foreach(harness ${harnesses})
  run(${WORK_DIR}/tests/matlab/${harness})
endforeach()
