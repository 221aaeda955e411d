# Opera hotlists, Internet Explorer favorites, XBEL files and the factory.
target_sources(vel_importers PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/veliebookmarkexporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/veliebookmarkimporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/veliebookmarkimporter_p.h
    ${CMAKE_CURRENT_LIST_DIR}/veliebookmarkimporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/velimportevents_p.h
    ${CMAKE_CURRENT_LIST_DIR}/vellinereader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vellinereader_p.h
    ${CMAKE_CURRENT_LIST_DIR}/veloperabookmarkexporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/veloperabookmarkimporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/veloperabookmarkimporter_p.h
    ${CMAKE_CURRENT_LIST_DIR}/veloperabookmarkimporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/velxbelbookmarkimporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velxbelbookmarkimporterimpl.h
)

target_sources(vel_importers PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdombuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velchromiumbookmarkimporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velchromiumbookmarkimporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkdombuilder.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkexporterbase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkexporterbase.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporterbase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporterbase.h
    ${CMAKE_CURRENT_LIST_DIR}/velbookmarkimporterfactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velentryfields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velentryfields_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velfirefoxbookmarkimporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velfirefoxbookmarkimporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/velimportdialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimportdialogs_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velimportjson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/veljsonreader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/veljsonreader_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velimportreport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velimportreport.h
    ${CMAKE_CURRENT_LIST_DIR}/velimportjson_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velmozillabookmarkimporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/velmozlz4.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velmozlz4_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velnetscapeattributes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velnetscapeattributes_p.h
    ${CMAKE_CURRENT_LIST_DIR}/velnsbookmarkexporterimpl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velnsbookmarkexporterimpl.h
    ${CMAKE_CURRENT_LIST_DIR}/velnsbookmarkimporterimpl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/velnsbookmarkimporterimpl.h
)

# Installed, and included by velbookmarks.h.
vel_public_headers(
    velbookmarkdombuilder.h
    velbookmarkexporterbase.h
    velbookmarkimporterbase.h
    velchromiumbookmarkimporterimpl.h
    velfirefoxbookmarkimporterimpl.h
    veliebookmarkexporterimpl.h
    velimportreport.h
    veliebookmarkimporterimpl.h
    velmozillabookmarkimporterimpl.h
    velnsbookmarkexporterimpl.h
    velnsbookmarkimporterimpl.h
    veloperabookmarkexporterimpl.h
    veloperabookmarkimporterimpl.h
    velxbelbookmarkimporterimpl.h
)
