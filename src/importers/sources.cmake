target_sources(VelBookmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdombuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdombuilder.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkexporterbase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkexporterbase.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporterbase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporterbase.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporterfactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimportdialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimportdialogs_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velmozillabookmarkimporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/velnsbookmarkexporterimpl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velnsbookmarkexporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/velnsbookmarkimporterimpl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velnsbookmarkimporterimpl.h
)
