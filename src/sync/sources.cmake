target_sources(vel_sync PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarksync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarksync.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarksync_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velsynclocal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velsynclocal_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velsyncmerge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velsyncmerge_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velsyncround.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velsyncround_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velsynctree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velsynctree_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velsyncwebdav.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velsyncwebdav_p.h
)
# The network and the desktop's secret store serve the sync alone.
target_link_libraries(vel_sync PRIVATE Qt5::Network qt5keychain)

# Installed, and included by velbookmarks.h.
vel_public_headers(
    velbookmarksync.h
)
