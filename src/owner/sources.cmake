# The host's side of the menus and the dialog, below both of them.
target_sources(vel_owner PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkowner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkowner.h
)

# Installed, and included by velbookmarks.h.
vel_public_headers(
    velbookmarkowner.h
)
