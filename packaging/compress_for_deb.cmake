# Run by CPack in the package's staging tree before the .deb is made: Debian
# keeps manual pages and the changelog gzipped, with gzip -9n (no name, no
# time stamp), so that the same sources give the same bytes.
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE compressed "${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/*"
     "${CPACK_TEMPORARY_DIRECTORY}/usr/share/doc/zobek/changelog")
foreach(file ${compressed})
  if(NOT file MATCHES "\\.gz$")
    execute_process(COMMAND ${GZIP} -9n ${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip ${file} failed")
    endif()
  endif()
endforeach()
