# The Debian package: everything `cmake --install` puts under the prefix,
# installed under /usr. Its dependencies are read from the binaries by
# dpkg-shlibdeps (dpkg-dev and file).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dovrin)
set(CPACK_PACKAGE_VENDOR Dovrin)
set(DOVRIN_PACKAGE_CONTACT "Dovrin maintainers <dovrin@example.org>"
  CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${DOVRIN_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DOVRIN_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "writes DOS batch files that compile Ayaori scripts with ayac")
# The long description, wrapped for the package's control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Dovrin writes DOS batch files (code page 932, CR LF line ends) that drive"
  "ayac, the command-line compiler of the script language Ayaori (綾織). It"
  "lists the files to compile, can pause after every few compilations, copy"
  "the compiled files into one or two folders and, for the 0.97 compiler,"
  "encrypt the output with a passphrase. It never runs the compiler."
  ""
  "The package holds the window, dovrin, with a Japanese user interface and"
  "a menu entry, and the command-line tool dovrin-batch, which writes the"
  "same files.")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's font, and Qt's own Japanese texts for its dialogs and menus.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

include(CPack)
