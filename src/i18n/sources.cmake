target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velcatalogueloader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velcatalogueloader_p.h
)
