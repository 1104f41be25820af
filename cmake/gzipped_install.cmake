# Debian wants manuals and documentation gzip-compressed, without a time stamp
# (-n) so that builds stay reproducible.
find_program(GZIP gzip REQUIRED)

# Installs `source` compressed as `destination`/`name`.gz, built under `target`.
function(quenlit_install_gzipped target source destination name)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/gzipped
    COMMAND sh -c "${GZIP} -9nc \"$1\" > \"$2\"" sh ${source} ${gz}
    DEPENDS ${source}
    COMMENT "Compressing ${name}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${gz})
  install(FILES ${gz} DESTINATION ${destination})
endfunction()
