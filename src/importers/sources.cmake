target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdombuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdombuilder.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkexporterbase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkexporterbase.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporterbase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporterbase.h
)
