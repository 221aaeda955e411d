target_sources(VelBookmarks PRIVATE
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
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkowner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkowner.h
)
