# `make windows-package`: the zip for Windows users (scripts/package-windows.sh).
set(DOVRIN_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/Dovrin-${PROJECT_VERSION}-win64.zip)
find_program(DOVRIN_MINGW_STRIP NAMES ${CMAKE_STRIP} x86_64-w64-mingw32-strip REQUIRED)
add_custom_target(windows-package
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/package-windows.sh
    ${DOVRIN_WINDOWS_ZIP} ${DOVRIN_MINGW_STRIP}
    $<TARGET_FILE:dovrin> $<TARGET_FILE:dovrin-batch>
  DEPENDS dovrin dovrin-batch
  BYPRODUCTS ${DOVRIN_WINDOWS_ZIP}
  COMMENT "The zip for Windows users"
  VERBATIM)
