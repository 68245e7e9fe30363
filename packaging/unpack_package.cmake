# Makes the Debian package from a built tree and unpacks it, control files
# included (DEBIAN/), into a fresh folder standing for the root of a machine
# it was installed on: what the installed package's tests look at.
#   cmake -DCPACK=<cpack> -DBUILD_DIR=<build tree> -DOUT_DIR=<folder> -P unpack_package.cmake
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(
  COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}/cpack
  RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cpack could not make the package (${made})")
endif()
file(GLOB packages ${OUT_DIR}/cpack/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages, not one: ${packages}")
endif()
# One fixed name for the tests that take the package itself.
file(RENAME ${packages} ${OUT_DIR}/ostravellium-pro.deb)
execute_process(COMMAND dpkg-deb -R ${OUT_DIR}/ostravellium-pro.deb ${OUT_DIR}/root RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "dpkg-deb could not unpack the package (${unpacked})")
endif()
