# Run by CPack between installing into its staging folder and packing it.
# Debian keeps the programs of games in /usr/games (its policy, 11.11),
# where an install under any other prefix has them in bin/. From either
# folder the data is at ../share/vesk, so the programs find it all the same.
if(NOT CPACK_VESK_BINDIR STREQUAL "bin" OR NOT CPACK_VESK_INSTALLED_DATA STREQUAL "../share/vesk")
  message(FATAL_ERROR "the package needs the programs in bin/ and their data at ../share/vesk, "
                      "not ${CPACK_VESK_BINDIR}/ and ${CPACK_VESK_INSTALLED_DATA}")
endif()
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(RENAME "${root}/bin" "${root}/games")
