target_sources(vel_manager PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkconfigflags.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkconfigflags_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmanager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmanager.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmap_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmerge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmerge_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velcollectionfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velcollectionfile_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkregistry_p.h
)

# Installed, and included by velbookmarks.h.
vel_public_headers(
    velbookmarkmanager.h
)
