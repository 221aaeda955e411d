target_sources(vel_model PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmark.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmark.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkgroup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkgroup.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkgrouptraverser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkgrouptraverser.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarklist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velcpucount.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velcpucount_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velxmlguard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velxmlguard_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velxmlparallel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velxmlparallel_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velxmlscan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velxmlscan_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velxbelnames_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velxmlwriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velxmlwriter_p.h
)

# Installed, and included by velbookmarks.h.
vel_public_headers(
    velbookmark.h
    velbookmarkgroup.h
    velbookmarkgrouptraverser.h
)
