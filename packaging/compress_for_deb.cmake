# SPDX-License-Identifier: GPL-2.0-or-later
# Run by CPack in the package's staging tree before the .deb is made: Debian
# keeps manual pages and the changelog gzipped, and every document of
# /usr/share/doc over 4 KB, with gzip -9n (no name, no time stamp), so that
# the same sources give the same bytes. The copyright file stays as it is,
# and so do the examples and the picture.
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE compressed "${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/*"
     "${CPACK_TEMPORARY_DIRECTORY}/usr/share/doc/zobek/changelog")
file(GLOB documents "${CPACK_TEMPORARY_DIRECTORY}/usr/share/doc/zobek/*.md"
     "${CPACK_TEMPORARY_DIRECTORY}/usr/share/doc/zobek/docs/*.md")
foreach(file ${documents})
  file(SIZE ${file} size)
  if(size GREATER 4096)
    list(APPEND compressed ${file})
  endif()
endforeach()
foreach(file ${compressed})
  if(NOT file MATCHES "\\.gz$")
    execute_process(COMMAND ${GZIP} -9n ${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip ${file} failed")
    endif()
  endif()
endforeach()
