target_sources(vel_i18n PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velcatalogueloader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velcatalogueloader_p.h
)
