target_sources(vel_i18n PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velcatalogueloader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velcatalogueloader_p.h
)

# The catalogues' place relative to the installed library (see installedDataDir()).
file(RELATIVE_PATH vel_lib_to_data /prefix/${CMAKE_INSTALL_LIBDIR} /prefix/${CMAKE_INSTALL_DATADIR})
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
    set(vel_lib_to_data ${CMAKE_INSTALL_FULL_DATADIR})
endif()
target_compile_definitions(vel_i18n PRIVATE VEL_LIBDIR_TO_DATADIR="${vel_lib_to_data}")
