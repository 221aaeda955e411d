target_sources(vel_menus PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkaction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkaction.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkactioninterface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkactioninterface.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkactionmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkactionmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkactiontext_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkcontextmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkcontextmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkmenu_p.h
    ${CMAKE_CURRENT_LIST_DIR}/tarnbookmarkcontextmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tarnbookmarkcontextmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/tarnbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tarnbookmarkmenu.h
    ${CMAKE_CURRENT_LIST_DIR}/velimportedbookmarkmenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimportedbookmarkmenu_p.h
)

# Installed, and included by velbookmarks.h.
vel_public_headers(
    tarnbookmarkcontextmenu.h
    tarnbookmarkmenu.h
    velbookmarkaction.h
    velbookmarkactioninterface.h
    velbookmarkactionmenu.h
    velbookmarkcontextmenu.h
    velbookmarkmenu.h
)
