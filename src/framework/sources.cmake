target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkslog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkslog_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velcharsets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velcharsets.h
    ${CMAKE_CURRENT_LIST_DIR}/velhtmlentities_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velstringhandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velstringhandler.h
    ${CMAKE_CURRENT_LIST_DIR}/velurlmimedata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velurlmimedata.h
)
