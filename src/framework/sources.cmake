target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbackup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbackup.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkslog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkslog_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velconfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velconfig.h
    ${CMAKE_CURRENT_LIST_DIR}/velconfigbase.h
    ${CMAKE_CURRENT_LIST_DIR}/velconfiggroup.h
    ${CMAKE_CURRENT_LIST_DIR}/veldirwatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/veldirwatch.h
    ${CMAKE_CURRENT_LIST_DIR}/velsharedconfig.h
    ${CMAKE_CURRENT_LIST_DIR}/velstringhandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velstringhandler.h
    ${CMAKE_CURRENT_LIST_DIR}/velurlmimedata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velurlmimedata.h
)
