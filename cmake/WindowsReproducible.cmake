# The Windows programs depend only on their sources: the same sources give
# the same bytes whenever and in whichever folder they are built.
# - The linker writes no time stamp into the PE header (it writes 0; the
#   zip's stripping writes SOURCE_DATE_EPOCH, scripts/package-windows.sh).
# - The folders of the sources and of the build are left out of whatever
#   names a file (__FILE__, debug information).
# - Resources carry no modification times, which differ between two
#   checkouts of the same sources (rcc's format 1 has none).
add_link_options(LINKER:--no-insert-timestamp)
add_compile_options(
  $<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>
  $<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>)
set(CMAKE_AUTORCC_OPTIONS --format-version 1)
