# Installs the build in BUILD_DIR into a fresh PREFIX and checks every file the
# desktop and the man pages need: present, programs runnable, icons the size
# their folder names, the AppStream data consistent with the desktop entry.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
  bin/quenlit
  bin/quenlit-cli
  share/applications/org.quenlit.quenlit.desktop
  share/metainfo/org.quenlit.quenlit.metainfo.xml
  share/icons/hicolor/scalable/apps/quenlit.svg
  share/man/man1/quenlit.1.gz
  share/man/man1/quenlit-cli.1.gz
  share/doc/quenlit/copyright
  share/doc/quenlit/changelog.gz)
set(sizes 16 24 32 48 64 128 256)
foreach(size IN LISTS sizes)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/quenlit.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "missing: ${path}")
  endif()
endforeach()

# Nothing else: no test program, library or header slips in.
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files differ:\n  ${installed}\nexpected:\n  ${expected}")
endif()

execute_process(COMMAND ${PREFIX}/bin/quenlit-cli --version
  OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version STREQUAL "quenlit-cli ${VERSION}\n")
  message(FATAL_ERROR "installed quenlit-cli --version: ${result} ${version}")
endif()

# A PNG's width and height stand at bytes 16 to 23 (its IHDR chunk).
foreach(size IN LISTS sizes)
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/quenlit.png header
    OFFSET 0 LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 16 dimensions)
  math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" side "${side}")
  string(LENGTH "${side}" length)
  math(EXPR padding "8 - ${length}")
  string(REPEAT "0" ${padding} zeros)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "${zeros}${side}${zeros}${side}")
    message(FATAL_ERROR "icon ${size}x${size}: header ${header}")
  endif()
endforeach()

# The metainfo names the desktop entry it launches; the tree check follows that.
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree: ${output}")
endif()
