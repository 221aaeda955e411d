target_sources(vel_dialog PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdialog.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdialog_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarktreeitem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarktreeitem_p.h
)

# Installed, and included by velbookmarks.h.
vel_public_headers(
    velbookmarkdialog.h
)
