# What `cmake --install` gives: the library, its header, a CMake package and a pkg-config file. On Apple systems the
# first two are a framework.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(header ${PROJECT_SOURCE_DIR}/include/vesk/vesk.h)
set_target_properties(vesk PROPERTIES PUBLIC_HEADER ${header})

if(APPLE)
  set(module_map ${CMAKE_CURRENT_LIST_DIR}/module.modulemap)
  target_sources(vesk PRIVATE ${header} ${module_map})
  set_source_files_properties(${module_map} TARGET_DIRECTORY vesk PROPERTIES MACOSX_PACKAGE_LOCATION Modules)
  set_target_properties(vesk PROPERTIES
    FRAMEWORK ON
    MACOSX_FRAMEWORK_IDENTIFIER org.vesk.vesk
    MACOSX_FRAMEWORK_BUNDLE_VERSION ${PROJECT_VERSION}
    MACOSX_FRAMEWORK_SHORT_VERSION_STRING ${PROJECT_VERSION}
    INSTALL_NAME_DIR @rpath)
else()
  set_target_properties(vesk PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  target_include_directories(vesk INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

  # The file finds the prefix from its own place, so `cmake --install --prefix` and moving the tree both work.
  set(pkg_config_dir ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig)
  cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_INCLUDEDIR BASE_DIRECTORY ${pkg_config_dir} OUTPUT_VARIABLE to_headers)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/vesk.pc.in vesk.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/vesk.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

install(TARGETS vesk EXPORT vesk
  FRAMEWORK DESTINATION Frameworks
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vesk)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vesk)
install(EXPORT vesk NAMESPACE vesk:: FILE veskConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(veskConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/veskConfigVersion.cmake DESTINATION ${package_dir})
