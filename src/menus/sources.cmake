target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkowner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkowner.h
)
